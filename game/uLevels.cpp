// uLevels: see the header.
#include "game/uLevels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uGameObjects.h"
#include "platform/Files.h"

namespace {

constexpr uint64_t HintFixedSize = 12;  // x, y, n
constexpr uint64_t RecordFixedSize = sizeof(TLevelHeader) + 4;
// One hint per cell is already more than any level can use.
constexpr int64_t MaxHints = int64_t(MaxLevelSize) * MaxLevelSize;

std::string Quoted(const std::string& path) { return "\"" + ShownPath(path) + "\""; }

// A regular file opened read-only; Size is taken once at open.
class TFileInput : public TByteInput {
 public:
  explicit TFileInput(const std::string& systemPath) {
    File = OpenFileStreamToRead(systemPath);
    if (!File) return;
    off_t size = fseeko(File, 0, SEEK_END) == 0 ? ftello(File) : -1;
    if (size < 0) {
      Close();
      return;
    }
    FileSize = uint64_t(size);
  }
  ~TFileInput() override { Close(); }
  bool IsOpen() const { return File != nullptr; }
  uint64_t Size() const override { return FileSize; }
  bool ReadAt(uint64_t pos, void* dst, size_t n) override {
    if (!File || pos > FileSize || n > FileSize - pos) return false;
    if (fseeko(File, off_t(pos), SEEK_SET) != 0) return false;
    return std::fread(dst, 1, n, File) == n;
  }

 private:
  void Close() {
    if (File) std::fclose(File);
    File = nullptr;
  }
  std::FILE* File = nullptr;
  uint64_t FileSize = 0;
};

std::string Text(int64_t v) { return std::to_string(v); }
// "lo..hi", the way the texts below write a range.
std::string Range(int64_t lo, int64_t hi) { return Text(lo) + ".." + Text(hi); }

std::string NameTooLong() { return "the name is over " + Text(MaxLevelNameLength) + " characters"; }

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Records
//-----------------------------------------------------------------------------

std::string LevelName(const TCollectionHeader& header, int32_t i) {
  const uint8_t* slot = header.Names[i];
  size_t len = std::min<size_t>(slot[0], MaxLevelNameLength);
  return std::string(reinterpret_cast<const char*>(slot + 1), len);
}

void SetLevelName(TCollectionHeader& header, int32_t i, const std::string& name) {
  uint8_t* slot = header.Names[i];
  size_t len = std::min<size_t>(name.size(), MaxLevelNameLength);
  std::memset(slot, 0, sizeof header.Names[i]);
  slot[0] = uint8_t(len);
  std::memcpy(slot + 1, name.data(), len);
}

bool TMemoryInput::ReadAt(uint64_t pos, void* dst, size_t n) {
  if (pos > Bytes.size() || n > Bytes.size() - pos) return false;
  if (n) std::memcpy(dst, Bytes.data() + pos, n);
  return true;
}

//-----------------------------------------------------------------------------
// [SECTION] Decoding and encoding in memory
//-----------------------------------------------------------------------------

std::string DecodeCollectionHeader(TByteInput& in, TCollectionHeader& header) {
  if (in.Size() < sizeof(TCollectionHeader))
    return "the file has " + Text(int64_t(in.Size())) + " bytes, less than the " +
           Text(sizeof(TCollectionHeader)) + "-byte collection header";
  if (!in.ReadAt(0, &header, sizeof header)) return "the collection header cannot be read";
  if (header.LevelCount < 0 || header.LevelCount > MaxLevels)
    return "level count " + Text(header.LevelCount) + " outside " + Range(0, MaxLevels);
  for (int32_t i = 0; i < header.LevelCount; ++i)
    if (header.Names[i][0] > MaxLevelNameLength)
      return "level " + Text(i) + ": name length " + Text(header.Names[i][0]) + " over " +
             Text(MaxLevelNameLength);
  return "";
}

std::string DecodeLevelRecord(TByteInput& in, uint64_t pos, TNewLevelTag& level, TCellWords& cells,
                              uint64_t* end) {
  const uint64_t size = in.Size();
  if (pos > size || size - pos < RecordFixedSize)
    return "the level record at " + Text(int64_t(pos)) + " runs past the end of the file (" +
           Text(int64_t(size)) + " bytes)";
  level = TNewLevelTag{};
  cells.clear();
  TLevelHeader& h = level.Header;
  if (!in.ReadAt(pos, &h, sizeof h) || !in.ReadAt(pos + sizeof h, &level.QuestionCount, 4))
    return "the level header cannot be read";
  if (h.W < 1 || h.W > MaxLevelSize)
    return "width " + Text(h.W) + " outside " + Range(1, MaxLevelSize);
  if (h.H < 1 || h.H > MaxLevelSize)
    return "height " + Text(h.H) + " outside " + Range(1, MaxLevelSize);
  const int32_t q = level.QuestionCount;
  uint64_t at = pos + RecordFixedSize;
  if (q < 0 || q > MaxHints || uint64_t(q) > (size - at) / HintFixedSize)
    return "hint count " + Text(q) + " does not fit the file";
  for (int32_t i = 0; i < q; ++i) {
    int32_t fixed[3];
    if (!in.ReadAt(at, fixed, sizeof fixed))
      return "hint " + Text(i) + " runs past the end of the file";
    at += HintFixedSize;
    const int32_t n = fixed[2];
    if (n < 0 || uint64_t(n) > size - at)
      return "hint " + Text(i) + ": text length " + Text(n) + " does not fit the file";
    TNewQuestion hint{fixed[0], fixed[1], std::string(size_t(n), '\0')};
    if (n && !in.ReadAt(at, hint.text.data(), size_t(n)))
      return "hint " + Text(i) + ": its text cannot be read";
    at += uint64_t(n);
    level.Questions.push_back(std::move(hint));
  }
  const uint64_t count = uint64_t(h.W) * uint64_t(h.H);
  if (count * 2 > size - at)
    return "the " + Text(h.W) + " x " + Text(h.H) + " cells run past the end of the file";
  cells.resize(count);
  if (!in.ReadAt(at, cells.data(), count * 2)) return "the cells cannot be read";
  if (end) *end = at + count * 2;
  return "";
}

std::string DecodeCollectionLevel(TByteInput& in, int32_t index, TNewLevelTag& level,
                                  TCellWords& cells) {
  auto header = std::make_unique<TCollectionHeader>();
  std::string fault = DecodeCollectionHeader(in, *header);
  if (!fault.empty()) return fault;
  if (index < 0 || index >= header->LevelCount)
    return "level index " + Text(index) + " outside the " + Text(header->LevelCount) +
           " levels of the collection";
  const int64_t offset = header->Offsets[index];
  if (offset < int64_t(sizeof(TCollectionHeader)) || uint64_t(offset) >= in.Size())
    return "level " + Text(index) + ": offset " + Text(offset) + " outside the file";
  fault = DecodeLevelRecord(in, uint64_t(offset), level, cells);
  return fault.empty() ? "" : "level " + Text(index) + ": " + fault;
}

namespace {
void Put(std::vector<uint8_t>& out, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + n);
}
void PutInt(std::vector<uint8_t>& out, int32_t v) { Put(out, &v, 4); }
}  // namespace

std::vector<uint8_t> EncodeLevelRecord(const TNewLevelTag& level, const TCellWords& cells) {
  std::vector<uint8_t> out;
  Put(out, &level.Header, sizeof level.Header);
  PutInt(out, int32_t(level.Questions.size()));
  for (const TNewQuestion& q : level.Questions) {
    PutInt(out, q.x);
    PutInt(out, q.y);
    PutInt(out, int32_t(q.text.size()));
    Put(out, q.text.data(), q.text.size());
  }
  Put(out, cells.data(), cells.size() * 2);
  return out;
}

std::vector<uint8_t> EncodeCollection(const std::vector<TLevelEntry>& levels) {
  auto header = std::make_unique<TCollectionHeader>();
  header->LevelCount = int32_t(std::min<size_t>(levels.size(), MaxLevels));
  std::vector<uint8_t> body;
  for (int32_t i = 0; i < header->LevelCount; ++i) {
    SetLevelName(*header, i, levels[i].Name);
    header->Offsets[i] = int64_t(sizeof(TCollectionHeader) + body.size());
    std::vector<uint8_t> record = EncodeLevelRecord(levels[i].Level, levels[i].Cells);
    body.insert(body.end(), record.begin(), record.end());
  }
  std::vector<uint8_t> out;
  Put(out, header.get(), sizeof *header);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

//-----------------------------------------------------------------------------
// [SECTION] The readers the game calls
//-----------------------------------------------------------------------------

bool ReadCollectionHeader(const std::string& path, TCollectionHeader& header) {
  TFileInput in(path);
  if (!in.IsOpen()) {
    ReportMessage("Invalid collection file name: " + Quoted(path));
    return false;
  }
  auto read = std::make_unique<TCollectionHeader>();
  std::string fault = DecodeCollectionHeader(in, *read);
  if (!fault.empty()) {
    ReportError("uLevels.ReadCollectionHeader: damaged collection " + Quoted(path) + ": " + fault);
    return false;
  }
  header = *read;
  return true;
}

bool LoadCollectionLevel(const std::string& path, int32_t index, TNewLevelTag& level,
                         TCellWords& cells) {
  cells.clear();
  TFileInput in(path);
  if (!in.IsOpen()) {
    ReportMessage("Invalid collection file name: " + Quoted(path));
    return false;
  }
  TNewLevelTag read;
  TCellWords words;
  std::string fault = DecodeCollectionLevel(in, index, read, words);
  if (!fault.empty()) {
    ReportError("uLevels.LoadCollectionLevel: damaged collection " + Quoted(path) + ": " + fault +
                "; the level is not played");
    return false;
  }
  level = std::move(read);
  cells = std::move(words);
  return true;
}

bool GetLevelFromFile(const std::string& path, TNewLevelTag& level, TCellWords& cells) {
  cells.clear();
  if (!FileExists(path)) {
    ReportMessage("GetLevelFromFile error: File not exists");
    return false;
  }
  TFileInput in(path);
  TNewLevelTag read;
  TCellWords words;
  std::string fault =
      in.IsOpen() ? DecodeLevelRecord(in, 0, read, words) : std::string("it cannot be opened");
  if (!fault.empty()) {
    ReportError("uLevels.GetLevelFromFile: damaged level file " + Quoted(path) + ": " + fault +
                "; the level is not played");
    return false;
  }
  level = std::move(read);
  cells = std::move(words);
  return true;
}

std::string ReadLastLevelName(const std::string& folder) {
  std::FILE* file = OpenFileStreamToRead(folder + "\\Levels\\Last.txt");
  if (!file) return "";
  char buffer[1024];
  const bool read = std::fgets(buffer, sizeof buffer, file) != nullptr;
  std::fclose(file);
  if (!read) return "";
  std::string line = buffer;
  if (const size_t end = line.find('\n'); end != std::string::npos) line.erase(end + 1);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
  return true;
}

//-----------------------------------------------------------------------------
// [SECTION] Level source text
//-----------------------------------------------------------------------------

namespace {

// The standing legend: one character per cell and orientation that matters.
// Everything else gets a per-level "legend" line.
struct TLegendRow {
  char Char;
  uint8_t Code;
  uint8_t Dir;
};
constexpr TLegendRow StandingLegend[] = {
    {' ', CellEmpty, DirNone},
    {'.', CellCloud, DirNone},
    {'~', CellThundercloud, DirNone},
    {'*', CellExplosion, DirNone},
    {'J', CellJawz, DirNone},  // Jawz picks its own first heading
    {'>', CellJawz, DirRight},
    {'^', CellJawz, DirUp},
    {'<', CellJawz, DirLeft},
    {'v', CellJawz, DirDown},
    {'L', CellLookie, DirNone},
    {')', CellLookie, DirRight},
    {'A', CellLookie, DirUp},
    {'(', CellLookie, DirLeft},
    {'U', CellLookie, DirDown},
    {'@', CellNibbit, DirNone},
    {'B', CellBomb, DirNone},
    {'R', CellRemoteBomb, DirNone},
    {'M', CellMine, DirNone},
    {'o', CellDroplet, DirNone},
    {'$', CellDiamond, DirNone},
    {'0', 80, DirNone},  // Ice Wall frames 0..8
    {'1', 81, DirNone},
    {'2', 82, DirNone},
    {'3', 83, DirNone},
    {'4', 84, DirNone},
    {'5', 85, DirNone},
    {'6', 86, DirNone},
    {'7', 87, DirNone},
    {'8', 88, DirNone},
    {'x', 100, DirNone},  // Snowflake frames 0..2
    {'y', 101, DirNone},
    {'z', 102, DirNone},
    {'+', CellPipe4, DirNone},
    {'-', CellPipe2, DirRight},  // passes left and right
    {'|', CellPipe2, DirUp},     // passes up and down
    {'e', CellPipe1, DirRight},  // one way: towards east, north, west, south
    {'n', CellPipe1, DirUp},
    {'w', CellPipe1, DirLeft},
    {'s', CellPipe1, DirDown},
    {'#', CellGravPipe4, DirNone},
    {'=', CellGravPipe2, DirRight},
    {'!', CellGravPipe2, DirUp},
    {'E', CellGravPipe1, DirRight},
    {'N', CellGravPipe1, DirUp},
    {'W', CellGravPipe1, DirLeft},
    {'S', CellGravPipe1, DirDown},
    {'T', CellTerminal, DirNone},
    {'X', CellExit, DirNone},
    {'?', CellQuestion, DirNone},
};

const char* const DirWords[] = {"right", "up", "left", "down", "none"};

struct TLegend {
  std::map<char, uint16_t> ByChar;
  std::map<uint16_t, char> ByWord;
  TLegend() {
    for (const TLegendRow& row : StandingLegend) Add(row.Char, CellWord(row.Code, row.Dir));
  }
  void Add(char c, uint16_t word) {
    ByChar[c] = word;
    ByWord.emplace(word, c);
  }
};

bool IsStandingChar(char c) {
  for (const TLegendRow& row : StandingLegend)
    if (row.Char == c) return true;
  return false;
}

std::string Escape(const std::string& text) {
  static const char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 32 || c > 126) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits a line into words; a word in double quotes may hold spaces and the
// escapes \" \\ \n \r \t \xHH. Returns "" or the fault.
std::string SplitWords(const std::string& line, std::vector<std::string>& words,
                       std::vector<bool>& quoted) {
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) return "";
    std::string word;
    if (line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) return "a quoted text does not end";
        char c = line[i++];
        if (c == '"') break;
        if (c != '\\') {
          word += c;
          continue;
        }
        if (i >= line.size()) return "a quoted text ends in a backslash";
        char e = line[i++];
        if (e == 'n')
          word += '\n';
        else if (e == 'r')
          word += '\r';
        else if (e == 't')
          word += '\t';
        else if (e == '"' || e == '\\')
          word += e;
        else if (e == 'x' && i + 1 < line.size() && HexDigit(line[i]) >= 0 &&
                 HexDigit(line[i + 1]) >= 0) {
          word += char(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
          i += 2;
        } else {
          return std::string("unknown escape \\") + e;
        }
      }
      if (i < line.size() && line[i] != ' ' && line[i] != '\t')
        return "text follows a quoted text without a space";
      quoted.push_back(true);
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
      quoted.push_back(false);
    }
    words.push_back(word);
  }
}

bool ParseInt(const std::string& word, int64_t lo, int64_t hi, int64_t& value) {
  if (word.empty() || word.size() > 12) return false;
  size_t i = word[0] == '-' ? 1 : 0;
  if (i == word.size()) return false;
  int64_t v = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    v = v * 10 + (word[i] - '0');
  }
  if (word[0] == '-') v = -v;
  if (v < lo || v > hi) return false;
  value = v;
  return true;
}

bool ParseDir(const std::string& word, uint8_t& dir) {
  for (int d = 0; d < int(std::size(DirWords)); ++d)
    if (word == DirWords[d]) {
      dir = uint8_t(d);
      return true;
    }
  int64_t v;
  if (!ParseInt(word, 0, 255, v)) return false;
  dir = uint8_t(v);
  return true;
}

// The free byte ranges of the level header: [first, last].
constexpr std::pair<int, int> FreeRanges[] = {{9, 51}, {57, 59}, {72, 327}};
constexpr int LastFreeOffset = FreeRanges[std::size(FreeRanges) - 1].second;
bool IsFreeOffset(int offset) {
  for (auto [lo, hi] : FreeRanges)
    if (offset >= lo && offset <= hi) return true;
  return false;
}

// One word a bit of TLevelHeader::Objectives, from bit 0.
const char* const ObjectiveWords[] = {"diamonds", "jawz", "eyers", "bit3",
                                      "bit4",     "bit5", "bit6",  "bit7"};
static_assert(std::size(ObjectiveWords) == 8, "one word a bit of the objectives byte");

// [SECTION] The keywords of a level source

// One level source being read: its lines, the line at hand and its words.
struct TSourceReader {
  TSourceReader(const std::vector<std::string>& lines, TLevelEntry& entry)
      : Lines(lines), Entry(entry) {}

  const std::vector<std::string>& Lines;
  TLevelEntry& Entry;
  TLegend Legend;
  size_t Line = 0;  // index into Lines
  std::vector<std::string> Words;
  std::vector<bool> Quoted;
  bool HaveSize = false, HaveMap = false;

  TLevelHeader& Header() { return Entry.Level.Header; }
  std::string FailAt(size_t line, const std::string& what) const {
    return "line " + std::to_string(line + 1) + ": " + what;
  }
  std::string Fail(const std::string& what) const { return FailAt(Line, what); }
};

struct TSourceKeyword;
// Reads the line at hand, whose words after the keyword are as many as its
// row allows; returns "" or the fault, with its line number.
using TKeywordReader = std::string (*)(TSourceReader& r, const TSourceKeyword& row);

// No upper limit on a keyword's words.
constexpr int32_t AnyArgs = INT32_MAX;

struct TSourceKeyword {
  const char* Word;
  int32_t MinArgs, MaxArgs;  // words after the keyword
  bool Repeats;              // may be given more than once
  std::string Usage;         // the fault of a line that does not fit
  TKeywordReader Read;
  int32_t TLevelHeader::*Count = nullptr;  // the field a count keyword sets
};

std::string ReadName(TSourceReader& r, const TSourceKeyword& row) {
  if (!r.Quoted[1]) return r.Fail(row.Usage);
  if (r.Words[1].size() > size_t(MaxLevelNameLength)) return r.Fail(NameTooLong());
  r.Entry.Name = r.Words[1];
  return "";
}

std::string ReadSize(TSourceReader& r, const TSourceKeyword& row) {
  const std::vector<std::string>& w = r.Words;
  int64_t width, height;
  if (w[2] != "x" || !ParseInt(w[1], 1, MaxLevelSize, width) ||
      !ParseInt(w[3], 1, MaxLevelSize, height))
    return r.Fail(row.Usage);
  r.Header().W = int32_t(width);
  r.Header().H = int32_t(height);
  r.HaveSize = true;
  return "";
}

std::string ReadGravity(TSourceReader& r, const TSourceKeyword& row) {
  const std::string& word = r.Words[1];
  int64_t v = 0;
  if (word == "on")
    r.Header().Gravity = 1;
  else if (word == "off")
    r.Header().Gravity = 0;
  else if (ParseInt(word, 0, 255, v))
    r.Header().Gravity = uint8_t(v);
  else
    return r.Fail(row.Usage);
  return "";
}

std::string ReadSky(TSourceReader& r, const TSourceKeyword& row) {
  int64_t v = 0;
  if (!ParseInt(r.Words[1], INT32_MIN, INT32_MAX, v)) return r.Fail(row.Usage);
  r.Header().SkyVariant = int32_t(v);
  return "";
}

std::string ReadObjectives(TSourceReader& r, const TSourceKeyword&) {
  const std::vector<std::string>& w = r.Words;
  uint8_t& objectives = r.Header().Objectives;
  objectives = 0;
  if (w.size() == 2 && w[1] == "none") return "";
  for (size_t i = 1; i < w.size(); ++i) {
    int bit = -1;
    for (int b = 0; b < int(std::size(ObjectiveWords)); ++b)
      if (w[i] == ObjectiveWords[b]) bit = b;
    if (bit < 0) return r.Fail("unknown objective \"" + w[i] + "\"");
    objectives |= uint8_t(1 << bit);
  }
  return "";
}

std::string ReadCount(TSourceReader& r, const TSourceKeyword& row) {
  int64_t v = 0;
  if (!ParseInt(r.Words[1], INT32_MIN, INT32_MAX, v)) return r.Fail(row.Usage);
  r.Header().*row.Count = int32_t(v);
  return "";
}

std::string ReadFree(TSourceReader& r, const TSourceKeyword& row) {
  const std::string& hex = r.Words[2];
  int64_t offset;
  if (!ParseInt(r.Words[1], 0, LastFreeOffset, offset) || hex.size() % 2 || hex.empty())
    return r.Fail(row.Usage);
  auto* bytes = reinterpret_cast<uint8_t*>(&r.Header());
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    int at = int(offset) + int(i / 2);
    if (hi < 0 || lo < 0) return r.Fail("free wants hex bytes");
    if (!IsFreeOffset(at)) return r.Fail("header byte " + std::to_string(at) + " is not free");
    bytes[at] = uint8_t(hi * 16 + lo);
  }
  return "";
}

std::string ReadLegend(TSourceReader& r, const TSourceKeyword& row) {
  const std::vector<std::string>& w = r.Words;
  uint8_t dir = DirNone;
  int64_t code = 0;
  if (w[1].size() != 1 || w[2] != "=" || !ParseInt(w[3], 0, 255, code) ||
      (w.size() == 5 && !ParseDir(w[4], dir)))
    return r.Fail(row.Usage);
  const char c = w[1][0];
  if (IsStandingChar(c) || r.Legend.ByChar.count(c))
    return r.Fail(std::string("the character '") + c + "' already has a meaning");
  r.Legend.Add(c, CellWord(uint8_t(code), dir));
  return "";
}

// The map's rows follow its line, then "end"; the reader goes on after it.
std::string ReadMap(TSourceReader& r, const TSourceKeyword& row) {
  if (!r.HaveSize) return r.Fail(row.Usage);
  const TLevelHeader& h = r.Header();
  const std::vector<std::string>& lines = r.Lines;
  const size_t n = r.Line;
  if (n + size_t(h.H) >= lines.size())
    return r.Fail("the map has fewer than " + std::to_string(h.H) + " rows");
  TCellWords& cells = r.Entry.Cells;
  cells.assign(size_t(h.W) * size_t(h.H), CellWord(CellEmpty, DirNone));
  for (int32_t y = 0; y < h.H; ++y) {
    const std::string& line = lines[n + 1 + size_t(y)];
    if (line.size() > size_t(h.W))
      return r.FailAt(n + 1 + size_t(y), "the row is wider than " + std::to_string(h.W));
    for (size_t x = 0; x < line.size(); ++x) {
      auto it = r.Legend.ByChar.find(line[x]);
      // The map's "end" read as a row: the size promised more rows.
      if (it == r.Legend.ByChar.end() && line == "end")
        return r.FailAt(n + 1 + size_t(y), "the map has " + std::to_string(y) +
                                               (y == 1 ? " row" : " rows") +
                                               " where the size says " + std::to_string(h.H));
      if (it == r.Legend.ByChar.end())
        return r.FailAt(n + 1 + size_t(y), std::string("column ") + std::to_string(x + 1) +
                                               ": no legend for '" +
                                               EscapeControls(std::string(1, line[x])) + "'");
      cells[size_t(y) * size_t(h.W) + x] = it->second;
    }
  }
  r.Line = n + size_t(h.H) + 1;
  if (r.Line >= lines.size() || lines[r.Line] != "end")
    return r.Fail("the map has more than " + std::to_string(h.H) + " rows or lacks \"end\"");
  r.HaveMap = true;
  return "";
}

std::string ReadHint(TSourceReader& r, const TSourceKeyword& row) {
  const std::vector<std::string>& w = r.Words;
  int64_t x, y;
  if (!ParseInt(w[1], INT32_MIN, INT32_MAX, x) || !ParseInt(w[2], INT32_MIN, INT32_MAX, y) ||
      !r.Quoted[3])
    return r.Fail(row.Usage);
  r.Entry.Level.Questions.push_back({int32_t(x), int32_t(y), w[3]});
  return "";
}

// Every keyword of a level source (data/levels/FORMAT.md), in the order
// LevelToSource writes them.
const TSourceKeyword SourceKeywords[] = {
    {"name", 1, 1, false, "name wants one quoted text", ReadName},
    {"size", 3, 3, false, "size wants \"<width> x <height>\", each " + Range(1, MaxLevelSize),
     ReadSize},
    {"gravity", 1, 1, false, "gravity wants on or off", ReadGravity},
    {"sky", 1, 1, false, "sky wants a whole number", ReadSky},
    {"objectives", 1, AnyArgs, false, "objectives wants diamonds, jawz, eyers or none",
     ReadObjectives},
    {"diamonds", 1, 1, false, "diamonds wants a count", ReadCount, &TLevelHeader::DiamondsToEat},
    {"jawz", 1, 1, false, "jawz wants a count", ReadCount, &TLevelHeader::JawzToDestroy},
    {"eyers", 1, 1, false, "eyers wants a count", ReadCount, &TLevelHeader::EyersToDestroy},
    {"free", 2, 2, true, "free wants an offset and hex bytes", ReadFree},
    {"legend", 3, 4, true, "legend wants \"<character> = <code> [<direction>]\"", ReadLegend},
    {"map", 0, 0, false, "map comes after size, on a line of its own", ReadMap},
    {"hint", 3, 3, true, "hint wants \"<x> <y> \\\"text\\\"\"", ReadHint},
};
static_assert(std::size(SourceKeywords) == 12, "a level source has twelve keywords");

const TSourceKeyword* FindKeyword(const std::string& word) {
  for (const TSourceKeyword& row : SourceKeywords)
    if (word == row.Word) return &row;
  return nullptr;
}

}  // namespace

std::string ParseLevelSource(const std::string& source, TLevelEntry& entry,
                             std::vector<std::string>* warnings) {
  entry = TLevelEntry{};
  TLevelHeader& h = entry.Level.Header;
  std::vector<std::string> lines;
  {
    size_t start = 0;
    // A last line feed ends the last line; it does not begin another.
    while (start < source.size() || (start == source.size() && source.empty())) {
      size_t nl = source.find('\n', start);
      if (nl == std::string::npos) nl = source.size();
      std::string line = source.substr(start, nl - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      start = nl + 1;
    }
  }
  TSourceReader r(lines, entry);
  std::set<const TSourceKeyword*> seen;
  for (; r.Line < lines.size(); ++r.Line) {
    r.Words.clear();
    r.Quoted.clear();
    std::string fault = SplitWords(lines[r.Line], r.Words, r.Quoted);
    if (!fault.empty()) return r.Fail(fault);
    if (r.Words.empty() || (!r.Quoted[0] && r.Words[0][0] == '#')) continue;
    const TSourceKeyword* row = FindKeyword(r.Words[0]);
    if (!row) return r.Fail("unknown keyword \"" + r.Words[0] + "\"");
    if (!row->Repeats && !seen.insert(row).second)
      return r.Fail("\"" + r.Words[0] + "\" given twice");
    const size_t args = r.Words.size() - 1;
    if (args < size_t(row->MinArgs) || args > size_t(row->MaxArgs)) return r.Fail(row->Usage);
    fault = row->Read(r, *row);
    if (!fault.empty()) return fault;
  }
  if (!r.HaveMap) return "the level has no map";
  entry.Level.QuestionCount = int32_t(entry.Level.Questions.size());
  if (warnings) {
    int nibbits = 0;
    for (uint16_t word : entry.Cells) {
      if (CellCodeOf(word) == CellNibbit) ++nibbits;
    }
    if (nibbits != 1) warnings->push_back("the level has " + std::to_string(nibbits) + " Nibbits");
    for (uint16_t word : entry.Cells)
      if (!IsCellCode(CellCodeOf(word))) {
        warnings->push_back("unknown cell code " + std::to_string(CellCodeOf(word)));
        break;
      }
    for (const TNewQuestion& q : entry.Level.Questions) {
      bool onMark =
          q.x >= 0 && q.x < h.W && q.y >= 0 && q.y < h.H &&
          CellCodeOf(entry.Cells[size_t(q.y) * size_t(h.W) + size_t(q.x)]) == CellQuestion;
      if (!onMark)
        warnings->push_back("hint at " + std::to_string(q.x) + ", " + std::to_string(q.y) +
                            " is not on a Question Mark");
    }
  }
  return "";
}

std::string LevelToSource(const TLevelEntry& entry, std::string& error) {
  error.clear();
  const TLevelHeader& h = entry.Level.Header;
  if (h.W < 1 || h.W > MaxLevelSize || h.H < 1 || h.H > MaxLevelSize ||
      entry.Cells.size() != size_t(h.W) * size_t(h.H)) {
    error = "the level's size does not match its cells";
    return "";
  }
  if (entry.Name.size() > size_t(MaxLevelNameLength)) {
    error = NameTooLong();
    return "";
  }
  TLegend legend;
  std::string extra;
  // Characters for cells outside the standing legend, in this order.
  const std::string pool = "abcdfghijklmpqrtuCDFGHIKOPQVYZ9%&:;,/\\{}[]_`'";
  size_t next = 0;
  for (uint16_t word : entry.Cells) {
    if (legend.ByWord.count(word)) continue;
    if (next >= pool.size()) {
      error = "the level needs more special cells than the legend has characters for";
      return "";
    }
    char c = pool[next++];
    legend.Add(c, word);
    uint8_t dir = CellDirOf(word);
    extra += std::string("legend ") + c + " = " + std::to_string(CellCodeOf(word)) + " " +
             (dir <= DirNone ? DirWords[dir] : std::to_string(dir).c_str()) + "\n";
  }
  std::string out;
  out += "name " + Escape(entry.Name) + "\n";
  out += "size " + std::to_string(h.W) + " x " + std::to_string(h.H) + "\n";
  out += "gravity " +
         (h.Gravity == 0   ? std::string("off")
          : h.Gravity == 1 ? std::string("on")
                           : std::to_string(h.Gravity)) +
         "\n";
  out += "sky " + std::to_string(h.SkyVariant) + "\n";
  out += "objectives";
  if (h.Objectives == 0) out += " none";
  for (int b = 0; b < int(std::size(ObjectiveWords)); ++b)
    if (h.Objectives & (1 << b)) out += std::string(" ") + ObjectiveWords[b];
  out += "\n";
  out += "diamonds " + std::to_string(h.DiamondsToEat) + "\n";
  out += "jawz " + std::to_string(h.JawzToDestroy) + "\n";
  out += "eyers " + std::to_string(h.EyersToDestroy) + "\n";
  const auto* bytes = reinterpret_cast<const uint8_t*>(&h);
  for (auto [lo, hi] : FreeRanges) {
    int first = lo;
    while (first <= hi && bytes[first] == 0) ++first;
    if (first > hi) continue;
    int last = hi;
    while (bytes[last] == 0) --last;
    static const char hex[] = "0123456789abcdef";
    out += "free " + std::to_string(first) + " ";
    for (int i = first; i <= last; ++i) {
      out += hex[bytes[i] >> 4];
      out += hex[bytes[i] & 15];
    }
    out += "\n";
  }
  out += extra;
  out += "map\n";
  for (int32_t y = 0; y < h.H; ++y) {
    std::string row;
    for (int32_t x = 0; x < h.W; ++x)
      row += legend.ByWord.at(entry.Cells[size_t(y) * size_t(h.W) + size_t(x)]);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
  }
  out += "end\n";
  for (const TNewQuestion& q : entry.Level.Questions)
    out += "hint " + std::to_string(q.x) + " " + std::to_string(q.y) + " " + Escape(q.text) + "\n";
  return out;
}
