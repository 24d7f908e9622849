// uLevels: the level formats. Collections (".cln" in "Collections": a fixed
// header with level names and offsets, then level records anywhere), stand-
// alone level files (one level record), the level as held in memory, and
// the readers the map and the menus call. Beside them, our own level source
// text that designers write and tools/levelc compiles (see data/levels/
// FORMAT.md). Every reader checks what it reads against the file, so a
// damaged or hostile file is refused with a report instead of overrunning
// the grid. Depends on: uT (reports), platform/Files, uGameObjects (codes).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the formats are little-endian");

constexpr int32_t MaxLevels = 1024;
constexpr int32_t MaxLevelNameLength = 39;
constexpr int32_t MaxLevelSize = 512;  // W and H are 1..512

//-----------------------------------------------------------------------------
// [SECTION] Records
//-----------------------------------------------------------------------------

// The first 49160 bytes of a collection file, byte for byte.
struct TCollectionHeader {
  int32_t LevelCount = 0;                                 // 0..MaxLevels
  uint8_t Names[MaxLevels][MaxLevelNameLength + 1] = {};  // length byte, then the characters
  uint8_t Padding[4] = {};
  int64_t Offsets[MaxLevels] = {};  // file offset of level record i
};
static_assert(sizeof(TCollectionHeader) == 49160);
static_assert(offsetof(TCollectionHeader, Offsets) == 40968);

// Name of level i (0 <= i < MaxLevels) from its slot.
std::string LevelName(const TCollectionHeader& header, int32_t i);
void SetLevelName(TCollectionHeader& header, int32_t i, const std::string& name);

// The 328-byte level header, byte for byte. The Free bytes are not
// interpreted by the game; writers keep them zero.
struct TLevelHeader {
  int32_t W = 0;        // 1..512
  int32_t H = 0;        // 1..512
  uint8_t Gravity = 0;  // starting Gravity
  uint8_t Free9[43] = {};
  int32_t SkyVariant = 0;  // mod 3 picks the sky tint
  uint8_t Objectives = 0;  // bit 0 diamonds, bit 1 Jawz, bit 2 "eyers"
  uint8_t Free57[3] = {};
  int32_t DiamondsToEat = 0;  // also the start of the count still needed
  int32_t JawzToDestroy = 0;
  int32_t EyersToDestroy = 0;
  uint8_t Free72[256] = {};
};
static_assert(sizeof(TLevelHeader) == 328);
static_assert(offsetof(TLevelHeader, SkyVariant) == 52);
static_assert(offsetof(TLevelHeader, Objectives) == 56);
static_assert(offsetof(TLevelHeader, DiamondsToEat) == 60);
static_assert(offsetof(TLevelHeader, Free72) == 72);

constexpr uint8_t ObjectiveDiamonds = 1;
constexpr uint8_t ObjectiveJawz = 2;
constexpr uint8_t ObjectiveEyers = 4;

// One hint: eating the Question Mark at (x, y) shows text.
struct TNewQuestion {
  int32_t x = 0;
  int32_t y = 0;
  std::string text;
  bool operator==(const TNewQuestion&) const = default;
};

// A level as the map holds it: the header as read, and its hints.
struct TNewLevelTag {
  TLevelHeader Header;
  int32_t QuestionCount = 0;
  std::vector<TNewQuestion> Questions;
};

// Cell words, row by row from the top: low byte the cell code, high byte
// the orientation (cDirect).
using TCellWords = std::vector<uint16_t>;
inline uint8_t CellCodeOf(uint16_t word) { return uint8_t(word & 0xFF); }
inline uint8_t CellDirOf(uint16_t word) { return uint8_t(word >> 8); }
inline uint16_t CellWord(uint8_t code, uint8_t dir) { return uint16_t(code | (dir << 8)); }

//-----------------------------------------------------------------------------
// [SECTION] The readers the game calls
//-----------------------------------------------------------------------------

// Reads the header of the collection at a system path into header. When the
// file cannot be opened: "Invalid collection file name: \"<path>\"" is shown
// and header is left as it was; a damaged header is reported (file and
// fault) and also leaves it as it was. True when header was filled.
bool ReadCollectionHeader(const std::string& path, TCollectionHeader& header);

// Reads level index of the collection at path into level and its W x H cell
// words into cells. The index must be below the collection's LevelCount and
// the record must lie inside the file with W, H 1..512; otherwise the
// level is refused with a report naming the file and the fault, level is
// left as it was and cells is emptied. True when read.
bool LoadCollectionLevel(const std::string& path, int32_t index, TNewLevelTag& level,
                         TCellWords& cells);

// Reads the stand-alone level file at path the same way. A missing file
// shows "GetLevelFromFile error: File not exists".
bool GetLevelFromFile(const std::string& path, TNewLevelTag& level, TCellWords& cells);

// The first line of folder + "\Levels\Last.txt": the path of a stand-alone
// level to play. "" when the file is missing or unreadable.
std::string ReadLastLevelName(const std::string& folder);

// True for a collection file name that stays inside "Collections": not
// empty, no slash, backslash, "..", or control character.
bool IsPlainFileName(const std::string& name);

//-----------------------------------------------------------------------------
// [SECTION] Decoding and encoding in memory
//-----------------------------------------------------------------------------

// A read-only run of bytes to decode from: a file or a block in memory.
class TByteInput {
 public:
  virtual ~TByteInput() = default;
  virtual uint64_t Size() const = 0;
  // Copies n bytes from pos; false when they are not all there.
  virtual bool ReadAt(uint64_t pos, void* dst, size_t n) = 0;
};

class TMemoryInput : public TByteInput {
 public:
  explicit TMemoryInput(std::span<const uint8_t> bytes) : Bytes(bytes) {}
  uint64_t Size() const override { return Bytes.size(); }
  bool ReadAt(uint64_t pos, void* dst, size_t n) override;

 private:
  std::span<const uint8_t> Bytes;
};

// Each decoder returns "" on success, otherwise what is wrong (the outputs
// are then unspecified). They never read outside the input and never
// allocate more than the input can hold.
std::string DecodeCollectionHeader(TByteInput& in, TCollectionHeader& header);
// The level record at pos; end receives the offset just after it.
std::string DecodeLevelRecord(TByteInput& in, uint64_t pos, TNewLevelTag& level, TCellWords& cells,
                              uint64_t* end = nullptr);
// Level index of a collection.
std::string DecodeCollectionLevel(TByteInput& in, int32_t index, TNewLevelTag& level,
                                  TCellWords& cells);

// The bytes of a level record (= a stand-alone level file). QuestionCount is
// written as Questions.size(); cells must hold W x H words.
std::vector<uint8_t> EncodeLevelRecord(const TNewLevelTag& level, const TCellWords& cells);

// A collection: header with the names, then the records in index order.
struct TLevelEntry {
  std::string Name;
  TNewLevelTag Level;
  TCellWords Cells;
};
std::vector<uint8_t> EncodeCollection(const std::vector<TLevelEntry>& levels);

//-----------------------------------------------------------------------------
// [SECTION] Level source text
//-----------------------------------------------------------------------------

// Parses one level source (see data/levels/FORMAT.md). Returns "" or the
// first fault as "line <n>: <what>". Warnings (no single Nibbit, hints on
// cells without a Question Mark, unknown cell codes) go to warnings.
std::string ParseLevelSource(const std::string& text, TLevelEntry& entry,
                             std::vector<std::string>* warnings = nullptr);
// The canonical source of a level; ParseLevelSource gives back exactly the
// same level. Fails ("" and error set) only when a level needs more special
// cells than the legend has characters for.
std::string LevelToSource(const TLevelEntry& entry, std::string& error);
