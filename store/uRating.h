// uRating: how a won level is rated, and the demos each player has
// watched, which make his later wins of those levels aided. A win is
// measured against the level's proof (game/uProofs): "great" without aids
// in no more steps than the proof, "good" without aids within one and a
// half times its steps, "norm" for a slower one without aids, "bad" for an
// aided win (one whose attempt used Rewind, or any win after the player
// watched the level's Demo). A level keeps the best rating it ever had; a
// level without a proof keeps 0.
// The demos watched live in the side file "SavedData\Demos.dat" beside
// the store (layout below), read and written with the store's rules
// (uSideFile).
// Depends on: uSideFile, uGameDat_v1 (the name fields), uLevels
// (MaxLevels).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/uGameDat_v1.h"

// Values of TGameDat_LevelRec.Rating: the texts "------", "bad", "norm",
// "good", "great" of the level list.
constexpr uint8_t RatingNone = 0;
constexpr uint8_t RatingBad = 1;
constexpr uint8_t RatingNorm = 2;
constexpr uint8_t RatingGood = 3;
constexpr uint8_t RatingGreat = 4;

// The rating of a win in steps steps of a level whose proof wins in
// proofSteps (0: the level has none).
uint8_t WinRating(bool aided, int64_t steps, int64_t proofSteps);
// The level keeps the better of its rating and rating.
void KeepBestRating(TGameDat_LevelRec& level, uint8_t rating);

// "SavedData\Demos.dat", little-endian:
//   0   4   "WDDM"
//   4   4   layout version, 1
//   8   4   N, the demos watched
//   12  54N the demos: the player's name (length byte + 12 characters, as in
//           "Game.dat"), his collection's file name (length byte + 36), the
//           level's index in it (4 bytes, 0..1023)
struct TWatchedDemo {
  std::string Player;      // up to 12 characters
  std::string Collection;  // up to 36
  int32_t Level = 0;
};
constexpr size_t WatchedDemosHeaderSize = 12;
constexpr size_t WatchedDemoSize = 54;

std::vector<uint8_t> EncodeWatchedDemos(const std::vector<TWatchedDemo>& demos);
// "" and the demos, or what is wrong with image (demos then as they were).
std::string DecodeWatchedDemos(std::span<const uint8_t> image, std::vector<TWatchedDemo>& demos);

std::string WatchedDemosPath();
// Whether the player watched the Demo of that level of that collection.
bool DemoWatched(const std::string& player, const std::string& collection, int32_t level);
// Notes the Demo as watched and saves the side file; false when it could
// not be saved (reported).
bool MarkDemoWatched(const std::string& player, const std::string& collection, int32_t level);
// The player's demos are forgotten (a new player of that name has watched
// none); saves when something changed.
void ForgetWatchedDemos(const std::string& player);
