// uMapPicture: TMapPicture, the level being played drawn exactly as the
// game screen draws it, on an OpenGL device of its own (a hidden window;
// the picture itself is the off-screen back buffer), and read back as
// pixels or a PNG. For the level designers' picture tool, the drawing
// tests and the drawing benchmark; the game itself never uses it.
//
// Open it before the map is built and let the game host hand out its
// Screen and AppendSharedQuad (TPictureGame does), so the map draws through
// the shared quad and, with SimpleAnime, the batched cells; then InitView
// at the wanted zoom and Draw whenever a picture is wanted.
// Depends on: platform (Graphics, Window, Png), frame/D3DApp (the device
// globals), uStateBlocks, uTex, uV, uVec, uGameRect, game (uMap, uMapWin).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/uMaster.h"
#include "game/uGameHost.h"

class TMap;
class TPlatformWindow;
class TStateBlockDepot;
class TTexArr;

class TMapPicture {
 public:
  TMapPicture() = default;
  ~TMapPicture();
  TMapPicture(const TMapPicture&) = delete;
  TMapPicture& operator=(const TMapPicture&) = delete;

  // A width x height back buffer with the game's pictures read from
  // gameDir (the folder of the game program, real path). An empty result
  // means ready; otherwise what is missing (no display, no OpenGL, no
  // pictures) and nothing is drawn.
  std::string Open(int32_t width, int32_t height, const std::string& gameDir);
  bool IsOpen() const { return Opened; }
  // Gives back the device, its window and the pictures (the device globals
  // with them); the destructor does it too.
  void Close();

  // What the game screen owns for the map: the shared quad and the
  // batched cells are appended here.
  TMaster Screen;
  TSpriteQuad* AppendSharedQuad();

  // The map drawn over background, and over behind when given (the
  // game's sky, which then paints the background itself).
  void Draw(TMap& map, uint32_t background = 0xFF000000u, TBasic* behind = nullptr);
  // The back buffer, ARGB words, top row first.
  bool Read(std::vector<uint32_t>& pixels);
  // Draw and write a PNG at realPath; an empty result means written.
  std::string WritePicture(TMap& map, const std::string& realPath, TBasic* behind = nullptr);

  int32_t Width = 0, Height = 0;

 private:
  TPlatformWindow* Window = nullptr;
  bool Opened = false;
  std::string Scratch;  // stand-ins the texture table looks for on a first start
  TStateBlockDepot* Depot = nullptr;
  TTexArr* Table = nullptr;
};

// The headless game host that draws: the counters of THeadlessGame, the
// screen and shared quad of a TMapPicture.
class TPictureGame : public THeadlessGame {
 public:
  TMapPicture* Picture = nullptr;
  TMaster* DrawingScreen() override {
    return Picture && Picture->IsOpen() ? &Picture->Screen : nullptr;
  }
  TSpriteQuad* AppendSharedQuad() override {
    return Picture && Picture->IsOpen() ? Picture->AppendSharedQuad() : nullptr;
  }
};
