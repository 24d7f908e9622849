// uGameHost: what the game objects need of the world around them, kept
// apart from pictures and sound.
// - TGameHost: the game screen as the rules see it, with exactly the members
//   the objects call (score, Mines held, Diamonds still needed, the end of
//   the attempt, text panels, panel highlights, map labels, the damage
//   factor and the health heart), and what the map appends to the screen
//   for its drawing (none without one). TW_Game implements it for play;
//   THeadlessGame records what it is told, for tests, tools and benchmarks.
// - TSpriteQuad: the drawing operations of the shared quad (TGameRect of
//   uGameRect) through which every object draws itself. MapSprite may be
//   none; then nothing is drawn and nothing else changes.
// Depends on nothing but the standard library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TIndexedTextureFont;
struct TMapDrawing;
class TMaster;
class TSpriteQuad;

//-----------------------------------------------------------------------------
// [SECTION] The game screen as the rules see it
//-----------------------------------------------------------------------------

// All points, counts and steps are as the rules give them; the host applies
// its own skill factor to points. Outcomes of EndGame: 1 won, 2 lost.
class TGameHost {
 public:
  // Mines Nibbit holds and Diamonds still needed (the Exit is open while
  // DiamondsLeft <= 0). Read freely; change only through the setters, which
  // also update what the screen shows.
  int32_t Bombs = 0;
  int32_t DiamondsLeft = 0;
  // The level this attempt plays: its collection file (empty when no
  // player has one) and its index there, which also sets the Exit's bonus.
  // The game screen fills them from the player store before the map is
  // created; the rules never read the store themselves.
  std::string CollectionPath;
  int32_t LevelIndex = 0;
  // The top-left pixel of the right panel once the screen placed it (the
  // hints' highlights are relative to it); -1 before, or headless.
  int32_t PanelRightX = -1, PanelRightY = -1;

  virtual ~TGameHost() = default;
  virtual void AddScore(int32_t points) = 0;
  virtual void SetBombs(int32_t n) = 0;
  virtual void SetDiamondsLeft(int32_t n) = 0;
  virtual void EndGame(int32_t outcome) = 0;
  // A text panel shown for duration steps.
  virtual void ShowTextPanel(const std::string& text, int32_t duration) = 0;
  // A blinking highlight over a rectangle of the game panel, in pixels.
  virtual void BlinkRect(int32_t x, int32_t y, int32_t height, int32_t width) = 0;
  // A label floating at map position (x, y): shown for delay steps, then
  // fading out over fade steps. font may be none (no fonts loaded).
  virtual void ShowMapLabel(const std::string& text, int32_t delay, TIndexedTextureFont* font,
                            int32_t fade, float y, float x) = 0;
  // Multiplies the damage Nibbit takes (0.5, 1 or 2 by skill).
  virtual float DamageFactor() const = 0;
  // Heart.SetHealth: the health heart is told Nibbit's new health.
  virtual void SetHeartHealth(float health) = 0;
  // The screen the map appends its drawing helpers to (the shared quad,
  // the batched cells), and a new shared quad appended there. Both none
  // without a screen: then nothing of the level is drawn.
  virtual TMaster* DrawingScreen() { return nullptr; }
  virtual TSpriteQuad* AppendSharedQuad() { return nullptr; }
};

// A host without a screen: it keeps the counters and records every call in
// order, so a level can be played and checked without a window.
class THeadlessGame : public TGameHost {
 public:
  struct TMapLabel {
    std::string Text;
    int32_t Delay = 0;
    TIndexedTextureFont* Font = nullptr;
    int32_t Fade = 0;
    float Y = 0, X = 0;
  };
  struct TTextPanel {
    std::string Text;
    int32_t Duration = 0;
  };
  struct TBlink {
    int32_t X = 0, Y = 0, Height = 0, Width = 0;
  };

  float Damage = 1.0f;            // what DamageFactor gives
  int64_t Score = 0;              // sum of the points awarded, unscaled
  std::vector<int32_t> Awards;    // every AddScore, in order
  std::vector<int32_t> Outcomes;  // every EndGame, in order
  std::vector<TTextPanel> TextPanels;
  std::vector<TBlink> Blinks;
  std::vector<TMapLabel> MapLabels;
  std::vector<float> HeartHealth;  // every value the heart was told

  void AddScore(int32_t points) override;
  void SetBombs(int32_t n) override;
  void SetDiamondsLeft(int32_t n) override;
  void EndGame(int32_t outcome) override;
  void ShowTextPanel(const std::string& text, int32_t duration) override;
  void BlinkRect(int32_t x, int32_t y, int32_t height, int32_t width) override;
  void ShowMapLabel(const std::string& text, int32_t delay, TIndexedTextureFont* font, int32_t fade,
                    float y, float x) override;
  float DamageFactor() const override { return Damage; }
  void SetHeartHealth(float health) override;
};

//-----------------------------------------------------------------------------
// [SECTION] The shared sprite quad as the objects see it
//-----------------------------------------------------------------------------

// Positions are map cells (y down); sizes are in cells. Operations keep the
// quad's state (texture, colour, state block, texture coordinates) until
// changed; an object that changes the colour, the state block or the
// texture coordinates puts them back after its draw.
class TSpriteQuad {
 public:
  virtual ~TSpriteQuad() = default;
  // Texture := the texture table's picture of that slot.
  virtual void SetTextureSlot(int32_t slot) = 0;
  // Texture := the static picture of code as cell (x, y) shows it now,
  // animated frames included (the per-cell picture of the map view).
  virtual void SetCellTexture(uint8_t code, int32_t x, int32_t y) = 0;
  // Width and Height := w and h cell sizes.
  virtual void SetSizeCells(float w, float h) = 0;
  // Axis-aligned, top-left corner at map point (x, y); orientation 1..3
  // turns the picture, 4 keeps it upright; mirror swaps left and right.
  virtual void PlaceAligned(int32_t orientation, int32_t mirror, float y, float x) = 0;
  // w x h cells centred on map point (x + 0.5, y + 0.5), turned by angle
  // radians counter-clockwise.
  virtual void PlaceRotated(float y, float x, float w, float h, float angle) = 0;
  // Moves each corner by (dxi, dyi) cells; texture coordinates follow.
  virtual void Deform(float dx0, float dy0, float dx1, float dy1, float dx2, float dy2, float dx3,
                      float dy3) = 0;
  // 0 whole texture, 1 upper, 2 lower, 3 left, 4 right half.
  virtual void SetTexHalf(int32_t n) = 0;
  virtual void ResetTexCoords() = 0;
  // ARGB of all four corners.
  virtual void SetQuadColor(uint32_t argb) = 0;
  virtual uint32_t QuadColor() const = 0;
  // Render state block used by Render.
  virtual void SetStateBlock(int32_t block) = 0;
  virtual int32_t StateBlock() const = 0;
  // The device's texture factor (ARGB), read by some state blocks.
  virtual void SetTextureFactor(uint32_t argb) = 0;
  // Draws the quad as placed; nothing without a texture.
  virtual void Render() = 0;
  // Binds the quad for a run of object draws (after anything else drew).
  virtual void BeginDraw() = 0;
  // Axis-aligned between map points A (xa, ya) and B (xb, yb), with the
  // texture coordinates (ua, va) at A and (ub, vb) at B.
  virtual void PlaceSpan(float ya, float xa, float yb, float xb, float ua, float va, float ub,
                         float vb) = 0;
  // Moves all four corners by (dx, dy) world units.
  virtual void Shift(float dx, float dy) = 0;
  // The map's drawing when this is the quad of a screen that draws the map
  // (the game's quad hands out uMapDraw's); none for a quad that only
  // records the objects' draws. Through it the rules name no drawing code,
  // so a program that never draws links none.
  virtual const TMapDrawing* MapDrawing() const { return nullptr; }
};
