// runner: plays one level without a window, from a key script or a
// recorded "KeyArray.dat", through the same per-step keyboard poll as the
// game, and prints the grid, the score and the outcome. The same input
// gives the same output, byte for byte. See README.md.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uInput.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uGameHost.h"
#include "game/uGameObjects.h"
#include "game/uLevelSession.h"
#include "game/uLevels.h"
#include "game/uMap.h"
#include "game/uMapWin.h"
#include "game/uProofs.h"
#include "platform/Files.h"
#include "render/uV.h"
#include "tools/runner/KeyScript.h"
#include "tools/runner/LevelPicture.h"

namespace fs = std::filesystem;

namespace {

struct TFault {
  std::string Text;
};

// The view's zoom a picture may ask for, in display pixels a cell.
constexpr int32_t MinCellPixels = 8, MaxCellPixels = 64;
// Without --steps a run goes on this long after its keys end.
constexpr int64_t StepsAfterKeys = 2000;

struct TArgs {
  std::string Level;        // .cln, .lvl or a stand-alone level file
  std::string Keys;         // key script
  std::string Replay;       // KeyArray.dat
  std::string Record;       // KeyArray.dat to write
  int32_t LevelNumber = 0;  // in a collection, from 1; 0: not given
  int64_t Steps = -1;       // total steps; -1: script + 2000
  std::set<int64_t> Show;
  int64_t ShowEvery = 0;
  bool Grid = true;
  bool Events = false;
  float Damage = 1.0f;
  std::string Expect;  // won, lost, playing
  std::string Png;     // picture to write
  int64_t PngAt = 0;   // at this step
  int32_t CellPixels = MaxCellPixels;
  std::string GameDir = WD_GAME_DIR;
  std::string Sky;      // on, off; empty: no sky
  bool Verify = false;  // every proof of the collection Level
};

int Usage() {
  std::cerr
      << "usage: runner [options] <level> [<keys>]\n"
         "  <level>         a collection (.cln), a level source (.lvl) or a stand-alone level "
         "file\n"
         "  <keys>          a key script (see tools/runner/README.md); '-' reads standard input\n"
         "  --level N       level N of a collection, from 1 (default 1)\n"
         "  --replay FILE   play a recorded KeyArray.dat instead of a script; without <level>\n"
         "                  the collection it names is read from Collections/ here\n"
         "  --record FILE   write the run's key log as a KeyArray.dat\n"
         "  --verify        play every level of the collection <level> by its proof (the\n"
         "                  .proofs file beside it) and check each wins at its step\n"
         "  --steps N       play N steps at most (default: the script's length + "
      << StepsAfterKeys
      << ")\n"
         "  --show LIST     also print the grid at these steps: 10,20,100-110\n"
         "  --show-every N  print the grid every N steps\n"
         "  --no-grid       print no grid at all (not even at the start and the end)\n"
         "  --events        print what the level tells the game screen, step by step\n"
         "  --damage F      damage factor of the skill: 0.5 easy, 1 normal, 2 hard (default 1)\n"
         "  --expect WHAT   exit 1 unless the outcome is won, lost or playing\n"
         "  --png FILE      write a PNG of the level as the game draws it ("
      << LevelPictureWidth << " x " << LevelPictureHeight
      << "; needs a "
         "display,\n"
         "                  e.g. xvfb-run -a runner ...)\n"
         "  --at STEP       the step of the picture (default 0, the start)\n"
         "  --cell-pixels N the view's zoom: "
      << MinCellPixels << " to " << MaxCellPixels << " display pixels per cell (default "
      << TArgs{}.CellPixels
      << ")\n"
         "  --game-dir DIR  the game folder the pictures are read from (default: the build's)\n"
         "  --sky on|off    step the game's sky before the map, with its scenery (on) or only its\n"
         "                  background (off), and draw it behind the picture; the level plays the "
         "same\n";
  return 2;
}

int64_t ToNumber(const std::string& text, const std::string& option) {
  try {
    size_t used = 0;
    const long long v = std::stoll(text, &used);
    if (used == text.size() && v >= 0) return v;
  } catch (...) {
  }
  throw TFault{option + " needs a number, not \"" + text + "\""};
}

void AddShowList(const std::string& list, std::set<int64_t>& show) {
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    const size_t dash = item.find('-');
    if (dash == std::string::npos) {
      show.insert(ToNumber(item, "--show"));
    } else {
      const int64_t a = ToNumber(item.substr(0, dash), "--show"),
                    b = ToNumber(item.substr(dash + 1), "--show");
      if (b < a || b - a > 1000000) throw TFault{"--show: bad range \"" + item + "\""};
      for (int64_t s = a; s <= b; ++s) show.insert(s);
    }
  }
}

TArgs ParseArgs(int argc, char** argv) {
  TArgs a;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw TFault{arg + " needs a value"};
      return argv[++i];
    };
    if (arg == "--level")
      a.LevelNumber = int32_t(ToNumber(value(), arg));
    else if (arg == "--replay")
      a.Replay = value();
    else if (arg == "--record")
      a.Record = value();
    else if (arg == "--verify")
      a.Verify = true;
    else if (arg == "--steps")
      a.Steps = ToNumber(value(), arg);
    else if (arg == "--show")
      AddShowList(value(), a.Show);
    else if (arg == "--show-every")
      a.ShowEvery = ToNumber(value(), arg);
    else if (arg == "--no-grid")
      a.Grid = false;
    else if (arg == "--events")
      a.Events = true;
    else if (arg == "--damage") {
      const std::string v = value();
      char* end = nullptr;
      a.Damage = std::strtof(v.c_str(), &end);
      if (!end || *end || !(a.Damage >= 0) || a.Damage > 100)
        throw TFault{"--damage needs a factor, not \"" + v + "\""};
    } else if (arg == "--expect") {
      a.Expect = value();
      if (a.Expect != "won" && a.Expect != "lost" && a.Expect != "playing")
        throw TFault{"--expect takes won, lost or playing"};
    } else if (arg == "--png")
      a.Png = value();
    else if (arg == "--at")
      a.PngAt = ToNumber(value(), arg);
    else if (arg == "--cell-pixels") {
      a.CellPixels = int32_t(ToNumber(value(), arg));
      if (a.CellPixels < MinCellPixels || a.CellPixels > MaxCellPixels)
        throw TFault{"--cell-pixels takes " + std::to_string(MinCellPixels) + " to " +
                     std::to_string(MaxCellPixels)};
    } else if (arg == "--game-dir")
      a.GameDir = value();
    else if (arg == "--sky") {
      a.Sky = value();
      if (a.Sky != "on" && a.Sky != "off") throw TFault{"--sky takes on or off"};
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-")
      throw TFault{"unknown option " + arg};
    else
      rest.push_back(arg);
  }
  if (a.Verify) {
    if (rest.size() != 1 || !a.Replay.empty()) throw TFault{"--verify takes one collection"};
    a.Level = rest[0];
  } else if (!a.Replay.empty()) {
    if (rest.size() > 1) throw TFault{"--replay takes no key script"};
    if (rest.size() == 1) a.Level = rest[0];
  } else {
    if (rest.empty() || rest.size() > 2) throw TFault{"give a level and a key script"};
    a.Level = rest[0];
    if (rest.size() == 2) a.Keys = rest[1];
  }
  return a;
}

std::string ReadAll(const std::string& path) {
  if (path == "-") {
    std::stringstream s;
    s << std::cin.rdbuf();
    return s.str();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TFault{"cannot open \"" + path + "\""};
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Extension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

struct TLoadedLevel {
  TLevelEntry Entry;
  std::string CollectionName;  // file name, for the key log
  int32_t Index = 0;           // in the collection
};

TLoadedLevel LoadLevel(const std::string& path, int32_t number) {
  TLoadedLevel loaded;
  const std::string bytes = ReadAll(path);
  const std::string ext = Extension(path);
  if (ext == ".lvl") {
    std::vector<std::string> warnings;
    const std::string fault = ParseLevelSource(bytes, loaded.Entry, &warnings);
    if (!fault.empty()) throw TFault{path + ": " + fault};
    for (const std::string& w : warnings)
      std::cerr << "runner: " << path << ": warning: " << EscapeControls(w) << "\n";
    return loaded;
  }
  TMemoryInput input({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  if (ext == ".cln") {
    TCollectionHeader header;
    std::string fault = DecodeCollectionHeader(input, header);
    if (!fault.empty()) throw TFault{path + ": " + fault};
    const int32_t n = number > 0 ? number : 1;
    if (n > header.LevelCount)
      throw TFault{path + " has " + std::to_string(header.LevelCount) + " levels, not " +
                   std::to_string(n)};
    loaded.Index = n - 1;
    loaded.Entry.Name = LevelName(header, loaded.Index);
    fault = DecodeCollectionLevel(input, loaded.Index, loaded.Entry.Level, loaded.Entry.Cells);
    if (!fault.empty()) throw TFault{path + ": level " + std::to_string(n) + ": " + fault};
    loaded.CollectionName = fs::path(path).filename().string();
    return loaded;
  }
  const std::string fault = DecodeLevelRecord(input, 0, loaded.Entry.Level, loaded.Entry.Cells);
  if (!fault.empty()) throw TFault{path + ": " + fault};
  return loaded;
}

// The game screen as the runner shows it: the headless host, optionally
// telling each call with its step.
class TRunnerHost : public THeadlessGame {
 public:
  bool Tell = false;
  int64_t Step = 0;

  TMaster* DrawingScreen() override { return LevelPictureScreen(); }
  TSpriteQuad* AppendSharedQuad() override { return LevelPictureQuad(); }

  void AddScore(int32_t points) override {
    THeadlessGame::AddScore(points);
    std::string text(1, '+');
    text += std::to_string(points);
    text += " points, score ";
    text += std::to_string(Score);
    Say(text);
  }
  void SetBombs(int32_t n) override {
    if (n != Bombs) Say("mines held: " + std::to_string(n));
    THeadlessGame::SetBombs(n);
  }
  void SetDiamondsLeft(int32_t n) override {
    if (n != DiamondsLeft)
      Say(n <= 0 ? "diamonds left: 0, the Exit is open" : "diamonds left: " + std::to_string(n));
    THeadlessGame::SetDiamondsLeft(n);
  }
  void EndGame(int32_t outcome) override {
    THeadlessGame::EndGame(outcome);
    Say(outcome == 1   ? "level won"
        : outcome == 2 ? "level lost"
                       : "game ended (" + std::to_string(outcome) + ")");
  }
  void ShowTextPanel(const std::string& text, int32_t duration) override {
    THeadlessGame::ShowTextPanel(text, duration);
    std::string shown;
    for (char c : text) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    Say("hint for " + std::to_string(duration) + " steps: \"" + EscapeControls(shown) + "\"");
  }
  void BlinkRect(int32_t x, int32_t y, int32_t height, int32_t width) override {
    THeadlessGame::BlinkRect(x, y, height, width);
    Say("panel zone blinks at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  }
  void SetHeartHealth(float health) override {
    THeadlessGame::SetHeartHealth(health);
    char text[64];
    std::snprintf(text, sizeof text, "hurt, health %.2f", double(health));
    Say(text);
  }

 private:
  void Say(const std::string& what) {
    if (Tell) std::cout << "step " << Step << ": " << what << "\n";
  }
};

const char* StateName(const TPlayer& p) {
  switch (p.State) {
    case StateRest: return "standing";
    case StateMove: return "walking";
    case StateDead: return "dead";
    case StatePushed: return "pushing";
    case TPlayer::StateTerminal: return "pressing the Terminal";
    case TPlayer::StatePipe: return "in a pipe";
    case TPlayer::StateExiting: return "leaving through the Exit";
    case TPlayer::StateLick: return "licking";
    case TPlayer::StateMine: return "planting a Mine";
    case StateFall: return "falling";
    case TPlayer::StateTalk: return "talking";
    case StateHurt: return "hurt";
    default: return "in an unknown state";
  }
}

std::string Health(float h) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", double(h));
  return text;
}

void PrintGrid(int64_t step, const TRunnerHost& host, const TPlayer* p) {
  std::cout << "\nstep " << step << "   score " << host.Score << "   health "
            << (p ? Health(p->Health) : "-") << "   diamonds left " << host.DiamondsLeft
            << "   mines " << host.Bombs;
  if (p) std::cout << "   Nibbit (" << p->x0 << "," << p->y0 << ") " << StateName(*p);
  std::cout << "\n";
  // Column numbers above, row numbers at the left.
  const std::string margin = "     ";
  if (MapWidth >= 10) {
    std::cout << margin;
    for (int32_t x = 0; x < MapWidth; ++x)
      std::cout << (x % 10 == 0 ? char('0' + (x / 10) % 10) : ' ');
    std::cout << "\n";
  }
  std::cout << margin;
  for (int32_t x = 0; x < MapWidth; ++x) std::cout << char('0' + x % 10);
  std::cout << "\n";
  std::stringstream rows(MapToText());
  std::string row;
  for (int32_t y = 0; std::getline(rows, row); ++y) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d ", y);
    std::cout << number << row << "|\n";
  }
}

//-----------------------------------------------------------------------------
// [SECTION] The run, step by step
//-----------------------------------------------------------------------------

// The run's program folder, for its error log; removed however the run ends.
class TScratchFolder {
 public:
  // Makes the folder the program folder; throws TFault when it cannot.
  TScratchFolder() {
    // Reports also go to standard error.
    setenv("WORMDRIFT_MESSAGES", "stderr", 0);
    // Private and unpredictable: another user must not choose what is written.
    try {
      Dir = MakePrivateTempFolder("wormdrift-runner");
    } catch (const TFileError& e) {
      throw TFault{e.Message};
    }
    ProgramDir = Dir.string();
  }
  ~TScratchFolder() {
    std::error_code e;
    fs::remove_all(Dir, e);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

 private:
  fs::path Dir;
};

// What the keyboard reads: a recording (--replay), a key script, or no key.
struct TRunKeys {
  bool Replay = false;
  TKeyRecording Recording;
  TKeyScript Script;
  std::string What;  // for the report's "keys" line
  // The recording played back, step by step.
  TKeyPlayback Playback;

  // The steps the keys take: the script's, or up to the last recorded change.
  int64_t Length() const {
    if (!Replay) return Script.TotalSteps();
    return Recording.Changes.empty() ? 0 : Recording.Changes.back().Step;
  }
};

// Reads the recording or the key script the arguments name; throws TFault.
void ReadKeys(const TArgs& args, TRunKeys& keys) {
  keys.Replay = !args.Replay.empty();
  if (keys.Replay) {
    const std::string fault = ReadKeyRecording(args.Replay, keys.Recording);
    if (!fault.empty()) throw TFault{args.Replay + ": " + fault};
    keys.What = args.Replay + ": " + std::to_string(keys.Recording.Changes.size()) +
                " key changes recorded";
    keys.Playback = TKeyPlayback(keys.Recording.Changes);
  } else if (!args.Keys.empty()) {
    const std::string fault = ParseKeyScript(ReadAll(args.Keys), keys.Script);
    if (!fault.empty()) throw TFault{args.Keys + ": " + fault};
    keys.What = args.Keys + ": " + std::to_string(keys.Script.TotalSteps()) + " steps";
  } else {
    keys.What = "none held";
  }
}

// The level to play and the path it came from.
struct TRunLevel {
  std::string Path;
  TLoadedLevel Loaded;
};

// Loads the level the arguments name, or a replay's own; throws TFault.
TRunLevel LoadRunLevel(const TArgs& args, const TRunKeys& keys) {
  const TKeyRecording& recording = keys.Recording;
  TRunLevel level{args.Level, {}};
  int32_t number = args.LevelNumber;
  if (keys.Replay && number == 0) {
    // The level the recording was made on.
    if (recording.CurrentLevel < 0 || recording.CurrentLevel >= MaxLevels)
      throw TFault{args.Replay + " names no level (" + std::to_string(recording.CurrentLevel) +
                   ")"};
    number = recording.CurrentLevel + 1;
  }
  if (level.Path.empty()) {
    if (!IsPlainFileName(recording.CollectionName))
      throw TFault{args.Replay + " names no collection file (\"" + recording.CollectionName +
                   "\")"};
    level.Path = (fs::path("Collections") / recording.CollectionName).string();
  }
  level.Loaded = LoadLevel(level.Path, number);
  return level;
}

// Prints the report's head: the level, its size and goal, the keys.
void PrintHeading(const TRunLevel& level, const TRunKeys& keys) {
  const TLoadedLevel& loaded = level.Loaded;
  const TLevelHeader& header = loaded.Entry.Level.Header;
  std::cout << "level     " << level.Path;
  if (!loaded.CollectionName.empty()) std::cout << ", level " << loaded.Index + 1;
  if (!loaded.Entry.Name.empty()) std::cout << " \"" << EscapeControls(loaded.Entry.Name) << "\"";
  std::cout << "\n          " << header.W << " x " << header.H << ", gravity "
            << (header.Gravity ? "on" : "off") << ", diamonds to eat " << header.DiamondsToEat
            << "\n";
  std::cout << "keys      " << keys.What << "\n";
}

// Installs the per-step keyboard, polled as the game polls it, on keys (kept to FreeInput).
void StartKeyboard(const TArgs& args, const TLoadedLevel& level, TRunKeys& keys) {
  int32_t result = 0;
  auto* keyboard = new TMyKB(nullptr, result, args.Record.empty() ? "KeyArray.dat" : args.Record);
  Keyboard = keyboard;
  // The collection and level name the key log, as the game's player would.
  if (!args.Record.empty()) keyboard->NameLog(level.CollectionName, level.Index);
  if (keys.Replay) {
    keyboard->StateSource = PlaybackSource(keys.Playback, *keyboard);
  } else {
    keyboard->StateSource = [&keys, keyboard](uint8_t state[256]) {
      TKeyScript::FillState(keys.Script.KeysAt(keyboard->StepNo), state);
    };
  }
}

// The display the view is worked out for, the drawing of --png, the sky of --sky.
class TRunPicture {
 public:
  // Opens what the arguments ask for; throws TFault when it cannot.
  explicit TRunPicture(const TArgs& args) : Args(args) {
    InitPixelTables(Options.Width, Options.Height);
    if (!Args.Png.empty()) {
      const std::string fault = OpenLevelPicture(Args.GameDir);
      if (!fault.empty()) throw TFault{"--png: " + fault};
    }
    // As the game screen: the sky is its first child, built before the map
    // and stepped before it.
    if (!Args.Sky.empty()) {
      Options.SkyObjects = Args.Sky == "on" ? 1 : 0;
      Options.SkyGradient = 1;
      Sky.reset(CreateSky());
      if (!Sky) throw TFault{"--sky: this runner has no sky"};
    }
  }

  // With --png, writes the map as drawn now, the first call only; throws TFault.
  void Take(TMap& map, int64_t step) {
    if (Args.Png.empty() || Pictured) return;
    const std::string fault = WriteLevelPicture(map, Args.Png, Sky.get());
    if (!fault.empty()) throw TFault{"--png: " + fault};
    Pictured = true;
    std::cout << "picture   " << Args.Png << " at step " << step << ", " << Args.CellPixels
              << " pixels a cell\n";
  }

  std::unique_ptr<TMaster> Sky;  // none without --sky

 private:
  const TArgs& Args;
  bool Pictured = false;
};

// Plays until the level ends or the step limit, with its grids and picture; the steps.
int64_t PlayLevel(const TArgs& args, const TRunKeys& keys, TRunnerHost& host,
                  TLevelSession& session, const TPlayer* player, TRunPicture& picture) {
  const int64_t limit = args.Steps >= 0 ? args.Steps : keys.Length() + StepsAfterKeys;
  TargetCellSize = CellSizeOfPixels(args.CellPixels);
  InitView();
  if (args.PngAt == 0) picture.Take(session.Map(), 0);
  if (args.Grid) PrintGrid(0, host, player);
  int64_t step = 0;
  while (host.Outcomes.empty() && step < limit) {
    ++step;
    host.Step = step;
    if (picture.Sky) picture.Sky->Step();
    session.Step();
    const bool show = args.Show.count(step) || (args.ShowEvery > 0 && step % args.ShowEvery == 0);
    if (args.Grid && show && host.Outcomes.empty()) PrintGrid(step, host, player);
    if (step == args.PngAt) picture.Take(session.Map(), step);
  }
  // The level ended first: the picture of its last step.
  picture.Take(session.Map(), step);
  if (args.Grid) PrintGrid(step, host, player);
  return step;
}

// Prints the outcome and the counts at the end; 1 when not the expected outcome, else 0.
int PrintOutcome(const TArgs& args, int64_t step, const TRunnerHost& host, const TPlayer& player) {
  std::string outcome = "playing";
  if (!host.Outcomes.empty()) outcome = host.Outcomes.front() == 1 ? "won" : "lost";
  std::cout << "\noutcome   ";
  if (outcome == "playing")
    std::cout << "still playing after " << step << " steps\n";
  else
    std::cout << outcome << " at step " << step << "\n";
  std::cout << "score     " << host.Score << "\n";
  std::cout << "steps     " << step << "\n";
  std::cout << "health    " << Health(player.Health) << "\n";
  std::cout << "diamonds  " << (host.DiamondsLeft > 0 ? host.DiamondsLeft : 0) << " left\n";
  std::cout << "mines     " << host.Bombs << " held\n";
  if (!args.Expect.empty() && args.Expect != outcome) {
    std::cout << "expected  " << args.Expect << "\n";
    return 1;
  }
  return 0;
}

// Reads the keys and the level, plays it as the game screen does, reports; the exit status.
int Run(const TArgs& args) {
  TScratchFolder scratch;
  TRunKeys keys;
  ReadKeys(args, keys);
  TRunLevel level = LoadRunLevel(args, keys);
  PrintHeading(level, keys);
  StartKeyboard(args, level.Loaded, keys);
  TRunPicture picture(args);

  // The game screen's part: the level's index sets the Exit's bonus.
  TRunnerHost host;
  host.Damage = args.Damage;
  host.Tell = args.Events;
  host.LevelIndex = level.Loaded.Index;
  StepCounter = 0;
  auto session = std::make_unique<TLevelSession>(host, &level.Loaded.Entry);
  int exitCode = 0;
  if (!session->Loaded()) {
    std::cout << "refused   " << EscapeControls(session->LoadError()) << "\n";
    exitCode = 2;
  } else {
    const TPlayer* player = session->Player();
    const int64_t steps = PlayLevel(args, keys, host, *session, player, picture);
    exitCode = PrintOutcome(args, steps, host, *player);
  }
  picture.Sky.reset();
  session.reset();
  CloseLevelPicture();
  FreeInput();
  std::cout.flush();
  return exitCode;
}

// --verify: each level of the collection played by its proof, as the game
// plays it (normal damage, the level's index for the Exit's bonus); one
// line a level. The exit status: 0 when every proof wins at its step and
// every level has one, 1 otherwise.
int Verify(const TArgs& args) {
  TScratchFolder scratch;
  TProofs proofs;
  const std::string fault = ReadCollectionProofs(args.Level, proofs);
  if (!fault.empty()) throw TFault{fault};
  const std::string bytes = ReadAll(args.Level);
  TMemoryInput input({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  TCollectionHeader header;
  const std::string bad = DecodeCollectionHeader(input, header);
  if (!bad.empty()) throw TFault{args.Level + ": " + bad};
  std::cout << "proofs    " << ProofsPathOf(args.Level) << ": " << proofs.Levels.size()
            << " levels\n";
  int32_t result = 0;
  auto keyboard = std::make_unique<TMyKB>(nullptr, result, "");
  Keyboard = keyboard.get();
  int failed = 0;
  for (int32_t i = 0; i < header.LevelCount; ++i) {
    const TLoadedLevel level = LoadLevel(args.Level, i + 1);
    std::cout << "level " << i + 1 << "  ";
    const TLevelProof* proof = proofs.Of(i);
    if (!proof) {
      std::cout << "no proof\n";
      ++failed;
      continue;
    }
    TKeyPlayback playback(proof->Changes);
    keyboard->StateSource = PlaybackSource(playback, *keyboard);
    THeadlessGame host;
    host.LevelIndex = i;
    StepCounter = 0;
    int64_t steps = 0;
    {
      TLevelSession session(host, &level.Entry);
      while (session.Loaded() && host.Outcomes.empty() && session.Steps < proof->WinStep + 1)
        session.Step();
      steps = session.Steps;
    }
    const bool won = !host.Outcomes.empty() && host.Outcomes.front() == 1;
    if (won && steps == proof->WinStep) {
      std::cout << "won at step " << steps << "\n";
    } else {
      std::cout << (won ? "won at step " + std::to_string(steps) : std::string("not won"))
                << ", the proof says step " << proof->WinStep << "\n";
      ++failed;
    }
  }
  Keyboard = nullptr;
  std::cout << (failed ? "failed    " + std::to_string(failed) + " of "
                       : std::string("verified  all "))
            << header.LevelCount << " levels\n";
  return failed ? 1 : 0;
}

// Hands a run with --png or --sky to runner-png; false when that failed (told on stderr).
bool HandOverPictures(int argc, char** argv) {
  // runner-png itself and a run with nothing to draw go on here; the
  // headless runner does not come back from a hand-over that works.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png") != 0 && std::strcmp(argv[i], "--sky") != 0) continue;
    const std::string fault = HandOverToPictures(argv);
    if (fault.empty()) return true;
    std::cerr << "runner: " << argv[i] << ": " << fault << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HandOverPictures(argc, argv)) return 2;
  try {
    const TArgs args = ParseArgs(argc, argv);
    return args.Verify ? Verify(args) : Run(args);
  } catch (const TFault& fault) {
    // Faults quote the files they come from: never raw controls.
    std::cerr << "runner: " << EscapeControls(fault.Text) << "\n";
    return argc <= 1 ? Usage() : 2;
  } catch (const TFileError& e) {
    std::cerr << "runner: " << EscapeControls(e.Message) << "\n";
    return 2;
  }
}
