// mapbench: a 64 x 40 level with about a hundred Jawz on the move, drawn at
// 1024 x 768 as the game screen draws it (static cells, then the objects)
// at 64, 32 and 16 pixels a cell, one quad per cell or batched by kind.
// One iteration is one frame: the map's drawing and the Present; the step
// of the level between frames is not timed. Reported per frame: all draw
// calls, and those of the static cells alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uCells.h"
#include "game/uGameObjects.h"
#include "game/uLevelSession.h"
#include "game/uLevels.h"
#include "game/uMap.h"
#include "game/uMapWin.h"
#include "platform/Graphics.h"
#include "screens/uMapPicture.h"

namespace {

constexpr int32_t LevelW = 64, LevelH = 40;

// Corridors every fourth row with a Jawz every sixth cell, between rows of
// Clouds, Ice Walls, Diamonds, Question Marks and Pipes; Nibbit walled in
// at the centre, where the view rests on him.
uint8_t CellAt(int32_t x, int32_t y) {
  if (x == 0 || y == 0 || x == LevelW - 1 || y == LevelH - 1) return CellIceWall;
  if (x >= 30 && x <= 34 && y >= 18 && y <= 22)
    return x == 32 && y == 20 ? CellNibbit : CellIceWall + 1;
  switch (y % 4) {
    case 1: return x % 6 == 3 ? CellJawz : CellEmpty;
    case 2: return CellCloud;
    case 3: {
      static constexpr uint8_t mix[] = {CellIceWall + 2, CellDiamond,  CellCloud,
                                        CellQuestion,    CellPipe4,    CellThundercloud,
                                        CellIceWall + 5, CellSnowflake};
      return mix[x % 8];
    }
    default: return x % 5 == 0 ? CellIceWall + 3 : CellCloud;
  }
}

struct TBench {
  TMapPicture Picture;
  TPictureGame Host;
  std::unique_ptr<TLevelSession> Session;
  std::string Fault;
  TLevelEntry Level;

  TBench() {
    Fault = Picture.Open(1024, 768, WD_GAME_DIR);
    Host.Picture = &Picture;
    Level.Level.Header.W = LevelW;
    Level.Level.Header.H = LevelH;
    Level.Level.Header.DiamondsToEat = 10;
    for (int32_t y = 0; y < LevelH; ++y)
      for (int32_t x = 0; x < LevelW; ++x) Level.Cells.push_back(CellWord(CellAt(x, y), DirNone));
  }
  void Start(int32_t cellPixels, bool batched) {
    Session.reset();
    Picture.Screen.FreeChildren();
    Options.SimpleAnime = batched ? 1 : 0;
    StepCounter = 0;
    Session = std::make_unique<TLevelSession>(Host, &Level);
    TargetCellSize = CellSizeOfPixels(cellPixels);
    InitView();
    for (int i = 0; i < 60; ++i) Step();  // everything on the move
  }
  void Step() { Session->Step(); }
  void Frame() {
    Picture.Draw(Session->Map());
    D3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
  }
  // Draw calls of the static cells alone.
  uint64_t StaticDraws() {
    const uint64_t before = GraphicsCounters().DrawCalls;
    D3DDevice->BeginScene();
    if (CellBatch) {
      CellBatch->PrepareDraw();
      CellBatch->Draw();
    } else {
      MapSprite->SetStateBlock(16);
      MapSprite->BeginDraw();
      DrawCells(TCellLayer::Picture);
    }
    D3DDevice->EndScene();
    return GraphicsCounters().DrawCalls - before;
  }
};

TBench& Bench() {
  static TBench bench;
  return bench;
}

void DrawLevel(benchmark::State& state) {
  TBench& b = Bench();
  if (!b.Fault.empty()) {
    state.SkipWithError(b.Fault.c_str());
    return;
  }
  const int32_t pixels = int32_t(state.range(0));
  const bool batched = state.range(1) != 0;
  b.Start(pixels, batched);
  uint64_t draws = 0, frames = 0, objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Step();
    const uint64_t before = GraphicsCounters().DrawCalls;
    state.ResumeTiming();
    b.Frame();
    state.PauseTiming();
    draws += GraphicsCounters().DrawCalls - before;
    ++frames;
    state.ResumeTiming();
  }
  for (TBasic* o = b.Session->Map().First; o; o = o->Next) objects += 1;
  state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["draws/frame"] = frames ? double(draws) / double(frames) : 0;
  state.counters["static draws"] = double(b.StaticDraws());
  state.counters["objects"] = double(objects);
  state.SetLabel(std::to_string(pixels) + " px a cell, " + (batched ? "batched" : "per cell"));
}

BENCHMARK(DrawLevel)
    ->ArgNames({"px", "batched"})
    ->Args({64, 0})
    ->Args({64, 1})
    ->Args({32, 0})
    ->Args({32, 1})
    ->Args({16, 0})
    ->Args({16, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
