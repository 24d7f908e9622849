// A small stand-in for the game map: a level drawn as text, the object
// list the objects are appended to, a headless host, and stand-ins for
// Nibbit and the enemies that do only what the rules of the objects ask of
// them. Reports go to an Error.log in a temporary program folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TempProgramDir.h"
#include "core/uFrame.h"
#include "core/uMaster.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uGameHost.h"
#include "game/uGameObjects.h"

namespace fixture {

// Nibbit as far as the objects see him: stands, walks when told, cringes,
// keeps his health as the player does and dies the same way.
class TFakePlayer : public TLife {
 public:
  struct THit {
    TGameObject* Source;
    float Amount;
  };
  std::vector<THit> Hits;
  float Health = 1.0f;

  TFakePlayer(int32_t x, int32_t y) : TLife(x, y, CellNibbit) {
    MyType = TypePlayer;
    MapPlayer = this;
  }
  void Step() override {
    if (Dead) return;
    --StepsLeft;
    Progress += ProgressStep;
    if (State == StateMove) {
      DoMove();
    } else if (State == StateHurt && StepsLeft == 0) {
      ChangeState(StateRest, 0);
    }
  }
  void ChangeState(uint8_t state, int32_t steps) override {
    if (State != StateDead) TMoving::ChangeState(state, steps);
  }
  void Die() override { ReportError("TPlayer.Die: method disabled"); }
  void OnStop() override {
    if (State != StateHurt) ChangeState(StateRest, 0);
  }
  void Hurt(TGameObject* source, float amount) override {
    Hits.push_back({source, amount});
    amount *= CurrentGame ? CurrentGame->DamageFactor() : 1.0f;
    amount = std::min(amount * 0.25f, 1.01f);
    Health -= amount;
    if (CurrentGame) CurrentGame->SetHeartHealth(Health);
    if (Health <= 0) {
      Visible = 0;
      RemoveFromMap();
      ChangeState(StateDead, 0);
      if (CurrentGame) CurrentGame->EndGame(2);
      Explosion(x0, y0, 0, BlastPlain);
    }
  }
  std::string ClassName() const override { return "TPlayer"; }
};

// Jawz or Lookie: moves when told, explodes as an enemy does.
class TFakeEnemy : public TMoving {
 public:
  TFakeEnemy(int32_t x, int32_t y, uint8_t code) : TMoving(x, y, code) { MyType = TypeEnemy; }
  void Step() override {
    if (Dead) return;
    if (StepsLeft > 0) {
      --StepsLeft;
      Progress += ProgressStep;
    }
    if (State == StateMove) DoMove();
  }
  void DoDraw() override {}
  void Explode() override {
    if (CellCode == CellLookie) {
      Explosion(int32_t(std::nearbyint(PosX)), int32_t(std::nearbyint(PosY)), 0, BlastLookie);
      return;
    }
    Explosion(x0, y0, 0, BlastPlain);
    if (x1 != x0 || y1 != y0) Explosion(x1, y1, 20, BlastPlain);
  }
  std::string ClassName() const override { return "TEnemy"; }
};

// Level text: one character a cell.
inline uint8_t CodeOf(char c) {
  switch (c) {
    case '.': return CellEmpty;
    case 'c': return CellCloud;
    case 't': return CellThundercloud;
    case 'x': return CellExplosion;
    case 'J': return CellJawz;
    case 'L': return CellLookie;
    case 'N': return CellNibbit;
    case 'B': return CellBomb;
    case 'R': return CellRemoteBomb;
    case 'M': return CellMine;
    case 'o': return CellDroplet;
    case 'd': return CellDiamond;
    case '#': return CellIceWall;
    case 's': return CellSnowflake;
    case 'P': return CellPipe4;
    case 'T': return CellTerminal;
    case 'E': return CellExit;
    case '?': return CellQuestion;
    default: return 7;  // no such cell code
  }
}

inline char CharOf(uint8_t code) {
  for (char c : std::string(".ctxJLNBRMod#sPTE?"))
    if (CodeOf(c) == code) return c;
  return code >= 80 && code <= 88 ? '#' : '!';
}

class ObjectsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Temp = std::make_unique<TTempProgramDir>("wd-objects");
    Dir = Temp->Path();
    ResetWorld();
    ResetFrameGlobals();
    MapObjects = &Map;
    CurrentGame = &Host;
    Gravity = 1;
    RandSeed = 500;
  }
  void TearDown() override {
    Map.FreeChildren();
    ResetWorld();
    ResetFrameGlobals();
    Temp.reset();
  }

  // Fills the grid from rows of level text. Nibbit, Jawz and Lookie become
  // their stand-ins; things that can fall or roll at once become objects,
  // bottom row first, each row from the right, as a level load does.
  void Load(const std::vector<std::string>& rows) {
    MapHeight = int32_t(rows.size());
    MapWidth = int32_t(rows[0].size());
    for (int32_t y = 0; y < MapHeight; ++y)
      for (int32_t x = 0; x < MapWidth; ++x) {
        const uint8_t code = CodeOf(rows[size_t(y)][size_t(x)]);
        MapCells[x][y] = TMapCell{};
        MapCells[x][y].cImage = MapCells[x][y].cType = code;
      }
    for (int32_t y = MapHeight - 1; y >= 0; --y)
      for (int32_t x = MapWidth - 1; x >= 0; --x) {
        const uint8_t code = MapCells[x][y].cType;
        if (code == CellNibbit) {
          Player = Map.Add(new TFakePlayer(x, y));
        } else if (code == CellJawz || code == CellLookie) {
          Map.Add(new TFakeEnemy(x, y, code));
        } else if (CanStartFall(x, y) ||
                   (IsRoundKind(code) && (CanStartSlide(x, y, -1) || CanStartSlide(x, y, +1)))) {
          Map.Add(CreateObjectFromCell(x, y));
        }
      }
  }

  // One simulation step of the map.
  void Step(int32_t n = 1) {
    for (int32_t i = 0; i < n; ++i) {
      Map.Step();
      ++StepCounter;
    }
  }

  // The grid's cType as level text.
  std::vector<std::string> Grid() const {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < MapHeight; ++y) {
      std::string row;
      for (int32_t x = 0; x < MapWidth; ++x) row += CharOf(MapCells[x][y].cType);
      rows.push_back(row);
    }
    return rows;
  }
  int32_t CountCells(uint8_t code) const {
    int32_t n = 0;
    for (int32_t y = 0; y < MapHeight; ++y)
      for (int32_t x = 0; x < MapWidth; ++x) n += MapCells[x][y].cType == code;
    return n;
  }
  int32_t CountObjects(uint8_t type) const {
    int32_t n = 0;
    for (TBasic* b = Map.First; b; b = b->Next)
      n += static_cast<TGameObject*>(b)->MyType == type && !b->Dead;
    return n;
  }
  template <typename T>
  T* Add(T* object) {
    return Map.Add(object);
  }
  TGameObject* ObjectAt(int32_t x, int32_t y) const { return MapCells[x][y].cObject; }

  std::string Log() const {
    std::ifstream file(Dir / "Error.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  std::filesystem::path Dir;
  std::unique_ptr<TTempProgramDir> Temp;
  TMaster Map;
  THeadlessGame Host;
  TFakePlayer* Player = nullptr;
};

}  // namespace fixture
