// uGameDat_v1: the records of the player store and the version-1 layout of
// "SavedData\Game.dat": decoding a file image into the records (with the
// checks that keep a damaged file from overrunning anything), encoding the
// records back, and the replace-when-complete write of the file.
// Depends on: the standard library only, so the decoder can be fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The layout version this unit reads and writes.
constexpr int32_t GameDatVersion = 1;
// The longest player name and collection file name the store holds.
constexpr int32_t GameDatNameLength = 12;
constexpr int32_t GameDatCollectionNameLength = 36;

// A length-prefixed single-byte string of up to N characters, kept as the
// N + 1 bytes it occupies in the file.
template <int N>
struct TGameDat_String {
  static constexpr int32_t MaxLength = N;
  uint8_t Bytes[N + 1] = {};

  std::string Get() const {
    size_t len = Bytes[0] <= N ? Bytes[0] : N;
    return std::string(reinterpret_cast<const char*>(Bytes + 1), len);
  }
  // Cuts to N characters; the unused bytes become zero.
  void Set(const std::string& text) {
    size_t len = text.size() < size_t(N) ? text.size() : size_t(N);
    for (auto& b : Bytes) b = 0;
    Bytes[0] = uint8_t(len);
    for (size_t i = 0; i < len; ++i) Bytes[1 + i] = uint8_t(text[i]);
  }
};

// Level status values of TGameDat_LevelRec.Status.
constexpr uint8_t LevelUnknown = 0;
constexpr uint8_t LevelPassed = 1;
constexpr uint8_t LevelCurrent = 2;
constexpr uint8_t LevelSkipped = 3;

// One level of a player's collection, stored exactly as laid out here.
struct TGameDat_LevelRec {
  uint8_t Status = 0;  // LevelUnknown .. LevelSkipped
  uint8_t Padding[7] = {};
  double Time = 0;  // days spent on the level
  int32_t Attempts = 0;
  int32_t BestScore = 0;
  uint8_t Rating = 0;  // 0..4, shown by the level list
  uint8_t Reserved[71] = {};
};
static_assert(sizeof(TGameDat_LevelRec) == 96);
static_assert(offsetof(TGameDat_LevelRec, Time) == 8);
static_assert(offsetof(TGameDat_LevelRec, Attempts) == 16);
static_assert(offsetof(TGameDat_LevelRec, BestScore) == 20);
static_assert(offsetof(TGameDat_LevelRec, Rating) == 24);

struct TGameDat_CollectionRec {
  TGameDat_String<GameDatCollectionNameLength> FileName;  // in "Collections", with ".cln"
  int32_t Marker = 0;                                     // 1 when created; not otherwise used
  int32_t LevelCount = 0;                                 // levels of the collection when created
  std::vector<TGameDat_LevelRec> Levels;                  // LevelCount records
};

struct TGameDat_PlayerRec {
  TGameDat_String<GameDatNameLength> Name;  // unique, case-sensitive
  double TotalTime = 0;                     // days, all attempts
  int32_t GamesPlayed = 0;
  int32_t TotalScore = 0;  // sum of the best scores of the levels passed
  uint8_t Skill = 0;       // 0 easy, 1 normal, 2 hard
  int32_t CurrentLevel = 0;
  uint8_t Reserved[1024] = {};
  TGameDat_CollectionRec Collection;
};

struct TGameDat_PlayersRec {
  int32_t Count = 0;  // only the first Count items are valid
  std::vector<TGameDat_PlayerRec> Items;
};

struct TGameDat_MainRec {
  int32_t Version = GameDatVersion;
  int32_t CurrentPlayer = 0;  // index into Players
  float SoundVolume = 0.5f;   // 0..1
  float MusicVolume = 0.5f;   // 0..1
  float Zoom = 1.0f;          // zoom control level / 8
  float Speed = 0.5f;         // speed control level / 8
  uint8_t Reserved[1024] = {};
  TGameDat_PlayersRec Players;
};

// File layout sizes.
constexpr size_t GameDatHeaderSize = 1052;       // up to and with the player count
constexpr size_t GameDatPlayerFixedSize = 1103;  // a player block without its levels
constexpr size_t GameDatLevelSize = 96;
// Larger files are refused as damaged rather than read into memory: a full
// store of thousands of players stays far below this.
constexpr size_t GameDatMaxFileSize = size_t(256) << 20;

constexpr size_t GameDatPlayerBlockSize(int32_t levelCount) {
  return GameDatPlayerFixedSize + GameDatLevelSize * size_t(levelCount);
}

// The file image of the store: the main record, Count, the first Count players.
std::vector<uint8_t> EncodeGameDat(const TGameDat_MainRec& store);
// The size of that image, without making it.
size_t EncodedGameDatSize(const TGameDat_MainRec& store);

// Decodes a whole file image into store. Returns "" on success; otherwise a
// short description of what is wrong, and store is left as it was. Counts
// and sizes must fit the image; names and file names must fit their fields.
// A CurrentPlayer outside the players, settings that are not finite or
// outside 0..1, and negative or not finite counts, scores and times of the
// players and their levels are mended (see notes) rather than refused (a
// negative total becomes the sum of the passed levels' best scores); bytes
// after the last player and a Version other than 1 are noted too.
std::string DecodeGameDat(std::span<const uint8_t> image, TGameDat_MainRec& store,
                          std::vector<std::string>* notes = nullptr);
