// uGameDat: the player store the rest of the game calls: the one global
// main record, its load and save, and the player operations. Depends on:
// uGameDat_v1 (records and file layout), uLevels (collection headers),
// uT (ProgramDir, reports), platform/Files.
#pragma once

#include <cstdint>
#include <string>

#include "store/uGameDat_v1.h"

// The store. Holds the defaults (volumes 0.5, zoom 1.0, speed 0.5, no
// players) until LoadStore reads the file; the sound depot reads
// SoundVolume and MusicVolume from it.
extern TGameDat_MainRec GameDat;

// The store file's system path: ProgramDir + "\SavedData\Game.dat".
std::string GameDatPath();

// Reads "SavedData\Game.dat", after deleting the temporaries of a save
// that died. A missing file gives the defaults. A damaged one is reported,
// moved aside as "Game.dat.damaged-<n>" (the first free n; a kept file is
// never replaced) so nothing is lost, and the store starts from the
// defaults. One that loads but is not exactly version 1 (mended values,
// bytes after the last player, another Version) keeps a copy under such a
// name before any save writes over it. When no copy can be kept, nothing
// is saved over the file while the program runs.
void LoadStore();
// Version := 1, then writes the file (creating "SavedData"); the old file is
// replaced only once the new one is complete. False when the write failed,
// which is reported to the player (and logged); the next save tries again.
// A store larger than GameDatSizeLimit, which the loader would refuse, is
// not written (reported).
bool SaveStore();
// The largest store file the game writes and reads: GameDatMaxFileSize;
// tests lower it to reach the limit with a small store.
extern size_t GameDatSizeLimit;
// Releases all players and their level arrays.
void FreeStore();
// The store at its start: the defaults, no players, saving allowed again.
void ResetStore();

// name is cut to 12 characters; true when no valid player has exactly that
// name (letter case matters).
bool NameIsFree(const std::string& name);
// Appends a player for the collection "<collection>.cln" (level 0 current)
// and saves. A collection name that is not a plain file name, and a player
// who would make the store larger than GameDatSizeLimit, are refused with a
// report and no player is added (false).
bool AddPlayer(const std::string& name, const std::string& collection);
// Removes player index and saves; CurrentPlayer stays on index when a player
// is there now, else on the last one (0 without players).
void DeletePlayer(int32_t index);

// The current player's record. Valid only while a player exists; without one
// (or with CurrentPlayer out of range) an empty record that is never saved.
TGameDat_PlayerRec& CurrentPlayerRec();
TGameDat_CollectionRec& CurrentCollection();
// A copy of the current player's collection file name; "" (reported) when it
// is not a plain file name inside "Collections".
std::string CurrentCollectionName();
// CollectionPath(CurrentCollectionName()), or "" when the name is refused.
std::string CurrentCollectionPath();
// Makes the record cover a collection that now has levelCount levels (new
// levels unknown) and keeps CurrentLevel inside it; a record none of whose
// levels can be played (made while its collection could not be read) gets
// its first level as the current one. False when nothing had to change.
bool FitCollectionRecord(TGameDat_PlayerRec& player, int32_t levelCount);
// Levels of the current collection whose Status equals status.
int32_t CountLevelsWithStatus(uint8_t status);
