// uMap: TMap, the game world of one attempt at one level. It loads the
// level into the grid (random phases first, then the cells), creates the
// objects of the level bottom-up and right to left, owns every game object
// as a child and steps them in list order, runs the per-step work that
// belongs to no object (lightning near Nibbit; the view step), and offers
// WakeAround. Also the text form of the grid that tools and tests print.
// Depends on: uGameObjects (grid, objects), uLevels (the level readers),
// uGameHost (the collection and level the game screen plays), uOptions
// (SeparateLevel, display size), uT (reports), uUtil (Random).
#pragma once

#include <string>

#include "core/uMaster.h"
#include "game/uGameObjects.h"
#include "game/uLevels.h"

class TPlayer;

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

  // Every step before the objects: lightning, then the view step.
  void BeforeStep() override;
  // The level's cells and then its objects (the map view and the object
  // drawing fill this in; headless it draws nothing).
  void Render() override;
  void WakeAround(int32_t x, int32_t y, uint8_t dir);

  // Nibbit, when the level is loaded.
  TPlayer* Player() const;

  std::string ClassName() const override { return "TMap"; }

 private:
  void LoadLevel();
  // Into the grid and the objects; false (with LoadError) when refused.
  bool PutLevel(const TNewLevelTag& level, const TCellWords& cells);
  void CreateObjects();

 protected:
  // Free Thunderclouds in reach of Nibbit may flash (tests put the plain
  // scan of every cell of the window against it).
  virtual void Lightning();
};

// The lightning scan's reach: half the display in cells at the current
// cell size. Until the map view owns CellSize this is the view's start
// size, one 64-pixel texture per cell.
float LightningCellSize();

// Cells the lightning scan reaches either side of Nibbit, from the display
// size W x H in pixels and the cell size in world units.
struct TScanReach {
  int32_t Columns = 0, Rows = 0;
};
TScanReach LightningReach(int32_t displayWidth, int32_t displayHeight, float cellSize);

// The drawing angle value of a burst of blood without direction.
constexpr float NoBloodAngle = 999;
// A burst of count blood drops from map point (x, y) flying at angle. The
// drops draw their randomness from the presentation generator at once, in
// their order, never from the rules' sequence; the drops themselves are
// drawn by the object drawing, so headless nothing else happens.
void AddBloodBurst(int32_t count, float angle, float y, float x);

// The grid as text, one line a row, with the characters of the level
// source legend. What moves shows in every cell it occupies; enemies show
// their current heading. A cell the legend has no character for shows '%'.
std::string MapToText();
// The legend character of a cell code with an orientation.
char CellChar(uint8_t code, uint8_t direction);
