// uMap: TMap, the game world of one attempt at one level. It loads the
// level into the grid (random phases first, then the cells), creates the
// objects of the level bottom-up and right to left, owns every game object
// as a child and steps them in list order, runs the per-step work that
// belongs to no object (lightning near Nibbit; the view step), and offers
// WakeAround. It draws itself (uMapDraw.cpp): the static cells, then the
// objects, Nibbit and the blood. Also the text form of the grid that tools
// and tests print.
// Depends on: uGameObjects (grid, objects), uLevels (the level readers),
// uGameHost (the collection and level the game screen plays, the drawing
// helpers it owns), uMapWin and uCells (the view and the static cells),
// uVisual (the blood's quad), uOptions (SeparateLevel, SimpleAnime, display
// size), uInput (the diagnostic views' keys), uT (reports), uUtil (Random).
#pragma once

#include <string>

#include "core/uMaster.h"
#include "game/uGameObjects.h"
#include "game/uLevels.h"
#include "render/uVisual.h"

class TPlayer;
class TGameObject;

class TMap : public TMaster {
 public:
  // The view's scroll range (set with the cell size by the map view).
  float ScrollWidth = 0;
  float ScrollHeight = 0;
  // The loaded level: header and hints. All zero when nothing was loaded.
  TNewLevelTag LevelData;
  // True when a level with exactly one Nibbit is in the grid and playing.
  // A refused level leaves a 0 x 0 grid, no objects and the reason here.
  bool Loaded = false;
  std::string LoadError;

  // Loads the level the settings and the game screen name: with
  // SeparateLevel the file named by "Levels\Last.txt" (when there is one),
  // otherwise CurrentGame's CollectionPath at its LevelIndex. The caller
  // seeds Random first and appends the map to the game screen.
  TMap();
  // Loads a level given in memory (the headless runner, tests); cells holds
  // W x H words, row by row from the top.
  TMap(const TNewLevelTag& level, const TCellWords& cells);
  // Frees the objects in list order and Nibbit last.
  ~TMap() override;
  // The attempt from its start again, as a new map of the same level
  // would begin it: the objects go as the destructor frees them and the
  // level that was loaded is put into the grid again (the caller seeds
  // Random first, as for a new map). The drawing helpers stay. False, with
  // nothing changed, when no level was loaded.
  bool Restart();

  // Every step before the objects: lightning, then the view step.
  void BeforeStep() override;
  // The static cells (per cell, or batched with CellBatch), then
  // DrawObjects. While the number keys 1, 2 or 3 are held: the rule layer
  // half transparent (1), with the objects over it (2), or the per-cell
  // picture layer with the objects (3). Nothing without MapSprite.
  // Through MapSprite's MapDrawing.
  void Render() override;
  // What Render does when the map is drawn (uMapDraw).
  void Draw();
  // The objects in list order, Nibbit over them, then planted Mines,
  // smoke and blood over everything.
  void DrawObjects();
  // One object, when visible and within a cell of the view.
  void DrawObject(TGameObject& o);
  // Nibbit's picture for his state ("TMap.DrawPlayer").
  void DrawPlayer();
  void WakeAround(int32_t x, int32_t y, uint8_t dir);

  // Nibbit, when the level is loaded.
  TPlayer* Player() const;

  std::string ClassName() const override { return "TMap"; }

 private:
  void LoadLevel();
  void AttachDrawing();
  // Every object freed, Nibbit last.
  void FreeObjects();
  // Into the grid and the objects; false (with LoadError) when refused.
  bool PutLevel(const TNewLevelTag& level, const TCellWords& cells);
  void CreateObjects();
  // The cells of the level put into the grid, for Restart.
  TCellWords LoadedCells;

 protected:
  // Free Thunderclouds in reach of Nibbit may flash (tests put the plain
  // scan of every cell of the window against it).
  virtual void Lightning();
};

// Cells the lightning scan reaches either side of Nibbit, from the display
// size W x H in pixels and the cell size in world units.
struct TScanReach {
  int32_t Columns = 0, Rows = 0;
};
TScanReach LightningReach(int32_t displayWidth, int32_t displayHeight, float cellSize);
// The reach the scan uses: that of a 1024 x 768 display at the view's start
// size, 64 pixels a cell (85 columns, 64 rows either side of Nibbit),
// whatever the real display and zoom. Lightning is part of the rules (it
// hurts and draws from Random), so where it may strike must not depend on
// a setting or the zoom, or a recorded key log would not replay.
TScanReach LightningScanReach();

// The map's drawing (uMapDraw.cpp) as the rules reach it: through the
// shared quad of a screen that draws (TSpriteQuad::MapDrawing).
struct TMapDrawing {
  void (*Draw)(TMap& map);
  TBasic* (*NewCells)();  // the batched cell renderer, TCells
  TBasic* (*NewBloodBurst)(int32_t count, float angle, float y, float x);  // a TBloodMaster
};
// The drawing itself, handed out by the game's shared quad.
extern const TMapDrawing GameMapDrawing;

// The drawing angle value of a burst of blood without direction.
constexpr float NoBloodAngle = 999;
// A burst of count blood drops from map point (x, y) flying at angle. The
// drops draw their randomness from the presentation generator at once, in
// their order, never from the rules' sequence. With a shared quad (a
// screen that draws) the burst is a TBloodMaster appended to the map;
// headless nothing else happens.
void AddBloodBurst(int32_t count, float angle, float y, float x);

// A burst of up to 128 blood drops flying and falling in map cells for
// 180 steps, fading out; drawn over everything by DrawObjects.
class TBloodMaster : public TTexRect {
 public:
  struct TDrop {
    float dx, vx, dy, vy;  // offset from the origin and speed, cells
    float Angle;           // radians
    float WidthScale, HeightScale;
  };
  static constexpr int32_t MaxDrops = 128;
  static constexpr int32_t LifeSteps = 180;

  float OriginX = 0, OriginY = 0;
  int32_t DropCount = 0;
  float DropGravity = 0;
  TDrop Drops[MaxDrops] = {};

  // count drops from (x, y); angle NoBloodAngle scatters them all round.
  TBloodMaster(int32_t count, float angle, float y, float x);
  void Step() override;
  void PrepareRender() override;
  void Render() override;
  std::string ClassName() const override { return "TBloodMaster"; }
};

// The grid as text, one line a row, with the characters of the level
// source legend. What moves shows in every cell it occupies; enemies show
// their current heading. A cell the legend has no character for shows '%'.
std::string MapToText();
// The legend character of a cell code with an orientation.
char CellChar(uint8_t code, uint8_t direction);
