// uCollections: each player's records of his collections. "Game.dat" holds
// the record of his current collection (the player store, unchanged);
// "SavedData\Collections.dat" (uCollections_v1, a side file with the
// store's rules, uSideFile) holds his records of the others. Changing the
// current collection moves the one he leaves into the side file and the
// one he takes out of it, so each collection keeps its own progress:
// statuses, best scores, the level offered next and the total score.
// The side file is read at its first use.
// Depends on: uGameDat (the store, the current player), uCollections_v1,
// uSideFile, game/uLevels (a collection's level count), core/uT.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/uCollections_v1.h"
#include "store/uGameDat.h"

// The side file's name in "SavedData".
extern const char* const CollectionsFileName;

// The records of the side file, read at the first call.
std::vector<TCollectionRecord>& CollectionRecords();
// Writes the side file; false (reported) when it failed.
bool SaveCollectionRecords();
// Forgets what was read and allows saving again (a fresh program).
void ResetCollectionRecords();

// What a player has of a collection, whichever file holds it.
struct TCollectionProgress {
  bool Known = false;  // he has played it (or it is his current one)
  bool Current = false;
  int32_t LevelCount = 0, Passed = 0;
  int32_t TotalScore = 0;
  bool Finished = false;  // its last level passed
};
// The current player's progress in "<name>.cln".
TCollectionProgress CollectionProgress(const std::string& name);

// A collection is finished once its last level is passed.
bool CollectionFinished(const std::vector<TGameDat_LevelRec>& levels);

// Makes "<name>.cln" the current player's collection: his record of the one
// he leaves goes to the side file, his record of the one he takes comes out
// of it, or a new one starts (level 0 current). Both files are saved, so
// that a save that dies halfway loses neither record. False (reported) when
// there is no player or the name is not a plain file name; true and nothing
// changes when it is his current collection already.
bool SwitchCollection(const std::string& name);

// Drops a player's records from the side file (saved when there were any):
// when a player is deleted, and when one of that name is made anew.
void ForgetPlayerCollections(const std::string& playerName);
