// uOptions: the settings record, its file, the presets and the tool's start.
#include "config/uOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "config/uCaps.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "platform/Files.h"
#include "platform/System.h"

TOptionsRec Options;
uint8_t StartWindowed = 1;

// Taken before main, so later changes of the current directory do not move
// them.
std::string OptionsStartDir = CurrentDirectory();
std::string OptionsFileName = OptionsStartDir + "\\Options.txt";
std::string OptionsToolName = OptionsStartDir + "\\Options";

namespace {

// ---------------------------------------------------------------------------
// [SECTION] The file keys

enum class TKeyKind {
  Integer,   // taken as it is
  Flag,      // 1 when the integer is not zero
  Windowed,  // 1 only for exactly 1
  Width,     // also sets HalfWidth
  Height,    // also sets HalfHeight
  Format,    // a format name
};

struct TKeyInfo {
  const char* Key;
  TKeyKind Kind;
  int32_t TOptionsRec::*Int;   // Integer, Width, Height, Format
  uint8_t TOptionsRec::*Byte;  // Flag, Windowed
};

// The file keys in the order the writer puts them.
const TKeyInfo Keys[] = {
    {"Preset", TKeyKind::Integer, &TOptionsRec::Preset, nullptr},
    {"Windowed", TKeyKind::Windowed, nullptr, &TOptionsRec::Windowed},
    {"Width", TKeyKind::Width, &TOptionsRec::Width, nullptr},
    {"Height", TKeyKind::Height, &TOptionsRec::Height, nullptr},
    {"Format", TKeyKind::Format, &TOptionsRec::Format, nullptr},
    {"RefreshRate", TKeyKind::Integer, &TOptionsRec::RefreshRate, nullptr},
    {"WindowBorder", TKeyKind::Flag, nullptr, &TOptionsRec::WindowBorder},
    {"MenuAnime", TKeyKind::Flag, nullptr, &TOptionsRec::MenuAnime},
    {"SkyGradient", TKeyKind::Flag, nullptr, &TOptionsRec::SkyGradient},
    {"SkyObjects", TKeyKind::Flag, nullptr, &TOptionsRec::SkyObjects},
    {"VSync", TKeyKind::Flag, nullptr, &TOptionsRec::VSync},
    {"SoundEnabled", TKeyKind::Flag, nullptr, &TOptionsRec::SoundEnabled},
    {"SeparateLevel", TKeyKind::Flag, nullptr, &TOptionsRec::SeparateLevel},
    {"SimpleAnime", TKeyKind::Flag, nullptr, &TOptionsRec::SimpleAnime},
    {"WaitGPU", TKeyKind::Flag, nullptr, &TOptionsRec::WaitGPU},
};
static_assert(std::size(Keys) == 15, "the file holds fifteen keys");

// Values start in this column (counted from 1).
constexpr int32_t ValueColumn = 22;

const TKeyInfo* FindKey(const std::string& key) {
  for (const TKeyInfo& k : Keys)
    if (key == k.Key) return &k;  // case matters
  return nullptr;
}

void ApplyLine(const std::string& line, TOptionsRec& rec) {
  // The comment test looks at the line as read: " ;x" is not a comment.
  if (IsCommentLine(line)) return;
  std::string rest = line;
  const std::string key = CutWord(rest, ' ');  // a tab is part of the word
  const TKeyInfo* k = FindKey(key);
  if (!k) return;
  const std::string value = TrimSpaces(rest);
  switch (k->Kind) {
    case TKeyKind::Integer: rec.*(k->Int) = ValInt(value); break;
    case TKeyKind::Flag: rec.*(k->Byte) = ValInt(value) != 0 ? 1 : 0; break;
    case TKeyKind::Windowed: rec.*(k->Byte) = ValInt(value) == 1 ? 1 : 0; break;
    case TKeyKind::Width:
      rec.Width = ValInt(value);
      rec.HalfWidth = rec.Width / 2;  // toward zero, also for a negative width
      break;
    case TKeyKind::Height:
      rec.Height = ValInt(value);
      rec.HalfHeight = rec.Height / 2;
      break;
    case TKeyKind::Format: rec.Format = FormatFromName(value); break;
  }
}

std::string ValueText(const TKeyInfo& k, const TOptionsRec& rec) {
  switch (k.Kind) {
    case TKeyKind::Format: return FormatName(rec.Format);
    case TKeyKind::Flag:
    case TKeyKind::Windowed: return rec.*(k.Byte) ? "1" : "0";
    default: return std::to_string(rec.*(k.Int));
  }
}

[[noreturn]] void ThrowOptionsError(const char* operation, const std::string& path, int error) {
  std::string text = std::string("uOptions.") + operation + ": cannot " +
                     (operation[0] == 'R' ? "read" : "write") + " \"" + ShownPath(path) + "\"";
  if (error) text += ": " + std::string(std::strerror(error));
  throw TFileError{text};
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Reading and writing

bool OptionsFileExists() { return FileExists(OptionsFileName); }

void ApplyOptionsText(const std::string& text, TOptionsRec& rec) {
  size_t start = 0;
  const size_t n = text.size();
  while (start < n) {
    size_t end = start;
    while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
    ApplyLine(text.substr(start, end - start), rec);
    if (end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

namespace {

std::string ReadOptionsText(const std::string& path) {
  const std::string real = ResolvePath(path);
  errno = 0;
  std::FILE* f = OpenFileStreamToRead(path);
  if (!f) ThrowOptionsError("ReadOptions", path, errno);
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0 &&
         text.size() <= size_t(OptionsMaxBytes))
    text.append(buffer, got);
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  std::fclose(f);
  if (failed) ThrowOptionsError("ReadOptions", path, error);
  if (text.size() > size_t(OptionsMaxBytes))
    throw TFileError{
        "uOptions.ReadOptions: \"" + ShownPath(path) + "\" is larger than " +
        std::to_string(OptionsMaxBytes) +
        " bytes; a settings file has fifteen short lines. Run Options to write a new one."};
  return text;
}

// The number (from 1) and the text of the last line that sets key, the one
// that counts.
std::pair<int, std::string> LastLineOf(const std::string& text, const std::string& key) {
  std::pair<int, std::string> found{0, ""};
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    ++number;
    const std::string line = text.substr(start, end - start);
    std::string rest = line;
    if (!IsCommentLine(line) && CutWord(rest, ' ') == key) found = {number, line};
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return found;
}

void CheckSide(const std::string& path, const std::string& text, const char* key, int32_t value,
               int32_t least) {
  if (value >= least && value <= OptionsMaxSide) return;
  const auto [number, line] = LastLineOf(text, key);
  const std::string where = number > 0 ? " line " + std::to_string(number) + " \"" + line + "\""
                                       : " (no " + std::string(key) + " line)";
  throw TFileError{"uOptions.ReadOptions: \"" + ShownPath(path) + "\"" + where + ": " + key +
                   " must be " + std::to_string(least) + " to " + std::to_string(OptionsMaxSide) +
                   ". Run Options to choose a size."};
}

}  // namespace

TOptionsRec ReadOptionsFile(const std::string& path) {
  TOptionsRec rec;
  ApplyOptionsText(ReadOptionsText(path), rec);
  return rec;
}

void ReadOptions() {
  const std::string text = ReadOptionsText(OptionsFileName);
  TOptionsRec rec;
  ApplyOptionsText(text, rec);
  CheckSide(OptionsFileName, text, "Width", rec.Width, OptionsMinWidth);
  CheckSide(OptionsFileName, text, "Height", rec.Height, OptionsMinHeight);
  Options = rec;
  StartWindowed = Options.Windowed;
}

std::string OptionsText(const TOptionsRec& rec) {
  std::string text;
  for (const TKeyInfo& k : Keys)
    text += PadRight(ValueColumn - 2, ' ', k.Key) + " " + ValueText(k, rec) + "\r\n";
  return text;
}

// Never written in place: a full disk or a failed write would leave the
// settings empty. A failure leaves the old file as it was and throws.
void WriteOptionsFile(const std::string& path, const TOptionsRec& rec) {
  WriteFileReplacing(path, OptionsText(rec), "uOptions.WriteOptions");
}

void WriteOptions() { WriteOptionsFile(OptionsFileName, Options); }

bool SameOptions(const TOptionsRec& a, const TOptionsRec& b) {
  for (const TKeyInfo& k : Keys) {
    if (k.Int && a.*(k.Int) != b.*(k.Int)) return false;
    if (k.Byte && a.*(k.Byte) != b.*(k.Byte)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Presets

const TPresetInfo Presets[PresetCount] = {
    // Name               Menu Grad Objs Simp VSyn Wait  Target      Depth        Rate
    {"User choice", 0, 0, 0, 0, 0, 0, 0, 0, TPick::First, TPick::First},
    {"Best Quality", 1, 1, 1, 0, 1, 0, 1024, 768, TPick::Last, TPick::Last},
    {"Good Quality", 1, 1, 1, 0, 1, 0, 1024, 768, TPick::Last, TPick::First},
    {"Parity", 1, 0, 1, 1, 1, 0, 800, 600, TPick::First, TPick::First},
    {"Good Performance", 0, 0, 0, 1, 1, 0, 800, 600, TPick::First, TPick::First},
    {"Best Performance", 0, 0, 0, 1, 0, 0, 640, 480, TPick::First, TPick::First},
};

int32_t NearestResolutionIndex(const std::vector<std::pair<int32_t, int32_t>>& sizes,
                               int32_t targetWidth, int32_t targetHeight) {
  for (int32_t i = static_cast<int32_t>(sizes.size()) - 1; i >= 0; --i)
    if (sizes[i].first <= targetWidth && sizes[i].second <= targetHeight) return i;
  int32_t smallest = -1;
  int64_t least = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(sizes.size()); ++i) {
    const int64_t pixels = int64_t{sizes[i].first} * sizes[i].second;
    if (smallest < 0 || pixels < least) smallest = i, least = pixels;
  }
  return smallest;
}

int32_t PresetResolutionIndex(const std::vector<std::pair<int32_t, int32_t>>& sizes,
                              int32_t targetWidth, int32_t targetHeight, uint64_t videoMemory) {
  if (videoMemory < SmallVideoMemory) {
    targetWidth = MinInt(targetWidth, 800);
    targetHeight = MinInt(targetHeight, 600);
  }
  return NearestResolutionIndex(sizes, targetWidth, targetHeight);
}

// ---------------------------------------------------------------------------
// [SECTION] The game's start

bool RunOptionsTool() { return StartSiblingProgram(OptionsStartDir, "Options") >= 32; }

TSettingsStart LoadGameSettings() {
  if (OptionsFileExists()) {
    try {
      ReadOptions();
      return TSettingsStart::Loaded;
    } catch (const TFileError& e) {
      ShowMessageBox(e.Message);
      return TSettingsStart::Failed;
    }
  }
  if (RunOptionsTool()) return TSettingsStart::OptionsStarted;
  ReportError("Program not found: \"" + OptionsToolName + "\"");
  return TSettingsStart::Failed;
}
