// uW_Menu: the base of every screen (TW_Win) and of the menu screens
// (TW_Menu, which takes the focus and hides an idle cursor), the animated
// background behind all menu screens (TMenuBackGround, a child of the
// screen root that outlives the menu screens) and its grid sky for devices
// that cannot repeat a texture ten times (TNewSky).
// Also the small helpers every screen shares: the application's own keys,
// a label centred on a pixel, a mouse button going down, the cursor.
// Depends on: uMaster, uInput (the mouse, the held keys), uFrame, render
// (visuals, pixel tables, textures, state blocks), config/uOptions,
// config/uCaps.
#pragma once

#include <cstdint>
#include <string>

#include "core/uMaster.h"
#include "render/uVisual.h"

class TTexLabel;

// [SECTION] Helpers of every screen

// True when the key press belongs to the application rather than to a
// screen's "any key": Q or the statistics key held (quit, statistics), Ctrl
// held (Ctrl+Enter toggles full screen), or a modifier pressed alone.
bool IsApplicationKey(uint16_t key);

// Places a one-line label with its centre on pixel (x, y), its top-left
// corner on a pixel corner so that glyphs land texel for pixel.
void CentreLabelAt(TTexLabel& label, int32_t x, int32_t y);

// Tells a mouse button going down apart from the other mouse events (moves,
// releases) that reach a screen: true once for each button pressed.
class TMouseButtonWatch {
 public:
  TMouseButtonWatch();  // buttons already held do not count
  bool WentDown();

 private:
  uint8_t Held = 0;
};

// A key press that counts as "any key" for a screen: some key is held and
// the press is not the application's.
bool IsAnyKey(uint16_t key);

// Shows the system cursor in a window and hides it in full screen, as the
// splash and About screens do when they open.
void ShowCursorForMode();
// What a full-screen page does when it opens: the cursor as above, and
// KeyFocus and MouseFocus to the page.
void OpenPage(TBasic& page);

// [SECTION] Screens

class TW_Win : public TMaster {
 public:
  std::string ClassName() const override { return "TW_Win"; }
};

class TW_Menu : public TW_Win {
 public:
  uint8_t CursorHidden = 0;
  // The centred panel picture; set by each subclass in its constructor.
  TTexRect256* Panel = nullptr;

  // Takes KeyFocus and MouseFocus.
  TW_Menu();

  // Hides the cursor after two seconds without mouse activity, shows it
  // again when the mouse moves or is pressed.
  void BeforeStep() override;
  // False while something else owns the input (a dialog, a running press).
  virtual bool AcceptsInput() { return true; }
  std::string ClassName() const override { return "TW_Menu"; }
};

// [SECTION] The menu background

// The fallback sky: a grid of textured cells, mirrored in every other row
// and column so that neighbours meet without a seam (no coordinate beyond
// 0..1), tilted away from the viewer and slowly turning.
class TNewSky : public TVisual {
 public:
  int32_t Columns = 4;
  int32_t Rows = 4;
  float CellSize = 1.5f;  // world units

  TNewSky();

  void PrepareRender() override;
  void BuildVertices() override;
  void DrawPrimitives() override;
  std::string ClassName() const override { return "TNewSky"; }
};

class TMenuBackGround : public TMaster {
 public:
  TTexRect256* Picture = nullptr;
  TTexRectXYZ* Plane = nullptr;
  TNewSky* Sky = nullptr;
  float U0 = 0, V0 = 0, U1 = 10, V1 = 10;
  long double StepU = 0, StepV = 0;
  TColorRect* Gradient = nullptr;

  TMenuBackGround();

  // Drifts the plane's texture, wrapping by whole repeats.
  void BeforeStep() override;
  std::string ClassName() const override { return "TMenuBackGround"; }
};

// The gradient's corner colours for a colour depth: true and the four
// colours (top-left, top-right, bottom-left, bottom-right) at 16 and 32
// bits, false at any other depth.
bool MenuGradientColors(int32_t bits, uint32_t colors[4]);
