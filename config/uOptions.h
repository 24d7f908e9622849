// uOptions: the settings record shared by the game and the options tool, the
// reader and writer of "Options.txt", the quality presets of the tool, and
// the start of the tool from the game when there are no settings yet.
//
// Until the settings file is read, the defaults below stand. Both paths are
// taken once, at program start, from the current directory of that moment.
// Depends on: uCaps (format names), core/uUtil, core/uT (reporting),
// platform/Files, platform/System.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TOptionsRec {
  int32_t Preset = 0;
  uint8_t Windowed = 1;
  int32_t Width = 1024;
  int32_t Height = 768;
  int32_t HalfWidth = 512;
  int32_t HalfHeight = 384;
  int32_t Format = 0;
  int32_t RefreshRate = 0;
  uint8_t WindowBorder = 0;
  uint8_t MenuAnime = 0;
  uint8_t SkyGradient = 1;
  uint8_t SkyObjects = 1;
  uint8_t VSync = 0;
  uint8_t SoundEnabled = 0;
  uint8_t SeparateLevel = 0;
  uint8_t SimpleAnime = 1;
  uint8_t WaitGPU = 0;
};

extern TOptionsRec Options;
extern uint8_t StartWindowed;

// The current directory at start, and in it "\Options.txt" and the options
// tool "\Options" (system paths; the resolver makes them real). Set once
// before main; tests may point them elsewhere.
extern std::string OptionsStartDir;
extern std::string OptionsFileName;
extern std::string OptionsToolName;

// ---------------------------------------------------------------------------
// [SECTION] Reading and writing

// Whether OptionsFileName names an existing file.
bool OptionsFileExists();

// Applies the text of a settings file to rec, line by line, over whatever
// rec holds (ReadOptions starts from the defaults). Lines end in CR LF, LF
// or a lone CR. Bad lines are never reported: unknown keys, comments and
// keys in another case are skipped, integers are read as far as they go,
// unknown format names give 0.
void ApplyOptionsText(const std::string& text, TOptionsRec& rec);

// A settings file holds fifteen short lines; a larger one is refused
// unread.
constexpr int64_t OptionsMaxBytes = 16384;
// The sizes the game opens with; the options tool offers no others.
constexpr int32_t OptionsMinWidth = 640, OptionsMinHeight = 480, OptionsMaxSide = 16384;

// The defaults, then every line of the file at path. A file that cannot be
// read, or one over OptionsMaxBytes, throws TFileError with the path and
// the reason.
TOptionsRec ReadOptionsFile(const std::string& path);
// ReadOptionsFile(OptionsFileName) into Options; StartWindowed follows
// Windowed. A Width or Height the game cannot open with throws TFileError
// naming the file and the line.
void ReadOptions();

// The fifteen lines of rec, each key padded to 20 characters, a space and
// the value (so every value starts in column 22), each ending in CR LF.
std::string OptionsText(const TOptionsRec& rec);
// Replaces the file at path with OptionsText(rec). The new text is written
// beside the old file first and then moved over it, so a failed write
// leaves the old settings in place. Throws TFileError on failure.
void WriteOptionsFile(const std::string& path, const TOptionsRec& rec);
// WriteOptionsFile(OptionsFileName, Options).
void WriteOptions();

// The fifteen file keys compared: true when a and b agree in every one of
// them (HalfWidth, HalfHeight are derived and not compared).
bool SameOptions(const TOptionsRec& a, const TOptionsRec& b);

// ---------------------------------------------------------------------------
// [SECTION] Presets of the options tool

enum class TPick { First, Last };

struct TPresetInfo {
  const char* Name;
  // Values a preset sets; the "User choice" row sets nothing.
  uint8_t MenuAnime, SkyGradient, SkyObjects, SimpleAnime, VSync, WaitGPU;
  int32_t TargetWidth, TargetHeight;
  TPick Depth, Rate;
};

constexpr int32_t PresetCount = 6;
// By index: 0 "User choice" ... 5 "Best Performance".
extern const TPresetInfo Presets[PresetCount];

// Adapters with less video memory than this in all are held to 800x600.
constexpr uint64_t SmallVideoMemory = 4194304;

// The size of a list nearest a target: scanning from the last entry toward
// the first, the first whose width and height are both no larger than the
// target; when every size is larger in some way, the smallest of them (the
// least pixels, the first listed of equals), so a display whose modes are
// all larger still gets one it has. -1 only for an empty list.
int32_t NearestResolutionIndex(const std::vector<std::pair<int32_t, int32_t>>& sizes,
                               int32_t targetWidth, int32_t targetHeight);

// The resolution a preset takes from the tool's list of sizes: the nearest
// to its target, the target first reduced to at most 800x600 on a small
// adapter.
int32_t PresetResolutionIndex(const std::vector<std::pair<int32_t, int32_t>>& sizes,
                              int32_t targetWidth, int32_t targetHeight, uint64_t videoMemory);

// ---------------------------------------------------------------------------
// [SECTION] The game's start

// Starts the options tool from OptionsStartDir without waiting; true when it
// could be started.
bool RunOptionsTool();

// What the game's first step found.
enum class TSettingsStart {
  Loaded,          // Options read: the game starts
  OptionsStarted,  // no settings yet: the options tool runs, the game ends
  Failed,          // unreadable settings, or no tool to start: the game ends failing
};
// The game's first step: Loaded with Options read when the settings file
// exists. Otherwise the options tool is started (OptionsStarted;
// "Program not found: ..." reported and Failed when it cannot be). A
// settings file that exists but cannot be read is shown in a message box:
// Failed. ProgramDir must be set (the report writes the log).
TSettingsStart LoadGameSettings();
