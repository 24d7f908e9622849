// uCollections_v1: the layout of "SavedData\Collections.dat", the side file
// of the player store that keeps each player's records of the collections
// other than his current one ("Game.dat" holds only that one, in its own
// layout). Decoding a file image into records, with the checks that keep a
// damaged file from overrunning anything, and encoding them back.
//
// The file, little-endian, no padding:
//
//   offset  size  content
//   0       4     "WDCL"
//   4       4     version, 1
//   8       4     record count N
//   12      ...   N records, each 66 + 96 x L bytes:
//     0     13    player name: length byte + 12 character bytes (as in Game.dat)
//     13    37    collection file name with ".cln": length byte + 36 bytes
//     50    4     CurrentLevel: the level offered next
//     54    4     TotalScore: the sum of the best scores of the levels passed
//     58    4     Marker (1)
//     62    4     level count L
//     66    96 L  the level records, laid out as in Game.dat
//
// A player has at most one record of a collection; his current collection
// has none here (a record of it, left by a save that died halfway through a
// change of collection, gives way to Game.dat's).
// Depends on: store/uGameDat_v1 (the strings and level records), the
// standard library; so the decoder can be fuzzed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/uGameDat_v1.h"

constexpr char CollectionsMagic[4] = {'W', 'D', 'C', 'L'};
constexpr int32_t CollectionsVersion = 1;
constexpr size_t CollectionsHeaderSize = 12;
constexpr size_t CollectionRecordFixedSize = 66;
// Larger files are refused as damaged rather than read into memory.
constexpr size_t CollectionsMaxFileSize = size_t(64) << 20;

// One player's record of one collection.
struct TCollectionRecord {
  TGameDat_String<GameDatNameLength> Player;
  TGameDat_String<GameDatCollectionNameLength> FileName;
  int32_t CurrentLevel = 0;
  int32_t TotalScore = 0;
  int32_t Marker = 1;
  std::vector<TGameDat_LevelRec> Levels;
};

std::vector<uint8_t> EncodeCollections(const std::vector<TCollectionRecord>& records);

// Decodes a whole file image into records. Returns "" on success; otherwise
// what is wrong, and records is left as it was. A second record of the same
// player and collection, and bytes after the last record, are dropped with a
// note.
std::string DecodeCollections(std::span<const uint8_t> image,
                              std::vector<TCollectionRecord>& records,
                              std::vector<std::string>* notes = nullptr);
