// simbench: steps per second of the rules, and the nanoseconds per object,
// on generated levels: a full 512 x 512 level raining Droplets and
// Diamonds, a maze with hundreds of enemies, and a level of the usual size.
// Every benchmark iteration is one step of the map (no keys held); the
// level is loaded again, outside the measured time, every ReloadSteps
// steps so that the rain keeps falling.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/uFrame.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uGameHost.h"
#include "game/uGameObjects.h"
#include "game/uLevelSession.h"
#include "game/uLevels.h"
#include "game/uMap.h"

namespace {

constexpr int32_t ReloadSteps = 120;

struct TGenerated {
  TNewLevelTag Level;
  TCellWords Cells;
};

// A level of w x h inside an Ice Wall border; cell(x, y) gives the inside.
TGenerated Generate(int32_t w, int32_t h, bool gravity,
                    const std::function<uint8_t(int32_t, int32_t)>& cell) {
  TGenerated g;
  g.Level.Header.W = w;
  g.Level.Header.H = h;
  g.Level.Header.Gravity = gravity ? 1 : 0;
  g.Cells.assign(size_t(w) * size_t(h), 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      g.Cells[size_t(y) * size_t(w) + size_t(x)] =
          CellWord(border ? CellIceWall : cell(x, y), DirNone);
    }
  return g;
}

// Rows of Droplets and Diamonds every 8 rows over the upper part, each
// with seven empty rows to fall through; Nibbit in a pocket at the bottom.
TGenerated Rain() {
  return Generate(512, 512, true, [](int32_t x, int32_t y) -> uint8_t {
    if (y == 510 && x == 2) return CellNibbit;
    if (y == 509 && x <= 3) return CellIceWall;
    if (y < 480 && y % 8 == 1) return (x + y / 8) % 3 == 0 ? CellDiamond : CellDroplet;
    return y > 480 ? CellCloud : CellEmpty;
  });
}

// Pillars every fourth cell make a maze of crossings; a Jawz or Lookie
// every twelfth cell each way, with headings of all four kinds.
TGenerated Maze() {
  return Generate(256, 256, false, [](int32_t x, int32_t y) -> uint8_t {
    if (x == 2 && y == 2) return CellNibbit;
    if (x % 4 == 0 && y % 4 == 0) return CellIceWall;
    if (x % 12 == 6 && y % 12 == 6) return (x / 12 + y / 12) % 2 ? CellJawz : CellLookie;
    return CellEmpty;
  });
}

// The size of a shipped level: Clouds, a few Droplets, Diamonds and
// Thunderclouds, some enemies in caves.
TGenerated Typical() {
  return Generate(64, 40, true, [](int32_t x, int32_t y) -> uint8_t {
    if (x == 3 && y == 3) return CellNibbit;
    if (x % 16 == 8 && y % 10 == 5) return CellJawz;
    if ((x % 16 == 7 || x % 16 == 9) && y % 10 == 5) return CellEmpty;
    if ((x * 7 + y * 13) % 23 == 0) return CellDroplet;
    if ((x * 5 + y * 3) % 29 == 0) return CellDiamond;
    if ((x + y) % 17 == 0) return CellThundercloud;
    if (y % 10 == 5) return CellEmpty;
    return CellCloud;
  });
}

class TBench {
 public:
  TBench() {
    setenv("WORMDRIFT_MESSAGES", "stderr", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "wd-simbench-XXXXXX").string();
    if (mkdtemp(pattern.data())) Scratch = ProgramDir = pattern;
  }
  ~TBench() {
    CloseMap();
    std::error_code ec;
    // Only the folder made here, never whatever ProgramDir holds otherwise.
    if (!Scratch.empty()) std::filesystem::remove_all(Scratch, ec);
  }
  void Load(const TGenerated& g) {
    CloseMap();
    TLevelEntry entry;
    entry.Level = g.Level;
    entry.Cells = g.Cells;
    Session = std::make_unique<TLevelSession>(Host, &entry);
    Map = &Session->Map();
  }
  void CloseMap() {
    Session.reset();
    Map = nullptr;
  }
  std::unique_ptr<TLevelSession> Session;
  TMap* Map = nullptr;
  THeadlessGame Host;
  std::string Scratch;  // the bench's own program folder, removed at the end
};

void Run(benchmark::State& state, const TGenerated& level) {
  TBench bench;
  bench.Load(level);
  if (!bench.Map->Loaded) {
    state.SkipWithError(bench.Map->LoadError.c_str());
    return;
  }
  using TClock = std::chrono::steady_clock;
  int64_t objectSteps = 0;
  int32_t sinceLoad = 0;
  TClock::duration reloading{};
  const TClock::time_point start = TClock::now();
  for (auto _ : state) {
    if (sinceLoad == ReloadSteps) {
      const TClock::time_point pause = TClock::now();
      state.PauseTiming();
      bench.Load(level);
      sinceLoad = 0;
      state.ResumeTiming();
      reloading += TClock::now() - pause;
    }
    objectSteps += bench.Map->Count;
    bench.Session->Step();
    ++sinceLoad;
  }
  state.counters["steps_per_s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["objects"] = double(objectSteps) / double(state.iterations());
  // Nanoseconds of stepping per object in the map's list, reloads left out.
  const double stepping =
      std::chrono::duration<double, std::nano>(TClock::now() - start - reloading).count();
  state.counters["ns_per_object"] = objectSteps > 0 ? stepping / double(objectSteps) : 0.0;
}

void BM_Rain512(benchmark::State& state) { Run(state, Rain()); }
void BM_EnemyMaze256(benchmark::State& state) { Run(state, Maze()); }
void BM_Typical64x40(benchmark::State& state) { Run(state, Typical()); }

BENCHMARK(BM_Rain512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnemyMaze256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Typical64x40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
