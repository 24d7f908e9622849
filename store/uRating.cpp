// uRating: see the header.
#include "store/uRating.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "game/uLevels.h"
#include "store/uSideFile.h"

uint8_t WinRating(bool aided, int64_t steps, int64_t proofSteps) {
  if (proofSteps <= 0) return RatingNone;
  if (aided) return RatingBad;
  if (steps <= proofSteps) return RatingGreat;
  // Within one and a half times the proof's steps, counted exactly.
  if (2 * steps <= 3 * proofSteps) return RatingGood;
  return RatingNorm;
}

void KeepBestRating(TGameDat_LevelRec& level, uint8_t rating) {
  if (rating > level.Rating && rating <= RatingGreat) level.Rating = rating;
}

//-----------------------------------------------------------------------------
// [SECTION] The side file's layout
//-----------------------------------------------------------------------------

namespace {

constexpr char DemosMagic[4] = {'W', 'D', 'D', 'M'};
constexpr int32_t DemosVersion = 1;
// Larger files are damaged: far more demos than any player can watch.
constexpr size_t DemosMaxFileSize = size_t(64) << 20;

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
  uint8_t b[4];
  std::memcpy(b, &v, 4);
  out.insert(out.end(), b, b + 4);
}
int32_t GetInt32(const uint8_t* at) {
  int32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

template <int N>
void PutName(std::vector<uint8_t>& out, const std::string& text) {
  TGameDat_String<N> s;
  s.Set(text);
  out.insert(out.end(), s.Bytes, s.Bytes + N + 1);
}

// A length byte and N characters; false when the length does not fit.
template <int N>
bool GetName(const uint8_t* at, std::string& text) {
  if (at[0] > N) return false;
  text.assign(reinterpret_cast<const char*>(at + 1), at[0]);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeWatchedDemos(const std::vector<TWatchedDemo>& demos) {
  std::vector<uint8_t> out(DemosMagic, DemosMagic + sizeof DemosMagic);
  PutInt32(out, DemosVersion);
  PutInt32(out, int32_t(demos.size()));
  for (const TWatchedDemo& d : demos) {
    PutName<GameDatNameLength>(out, d.Player);
    PutName<GameDatCollectionNameLength>(out, d.Collection);
    PutInt32(out, d.Level);
  }
  return out;
}

std::string DecodeWatchedDemos(std::span<const uint8_t> image, std::vector<TWatchedDemo>& demos) {
  if (image.size() < WatchedDemosHeaderSize || std::memcmp(image.data(), DemosMagic, 4) != 0)
    return "it does not start as a file of demos watched";
  const int32_t version = GetInt32(image.data() + 4), count = GetInt32(image.data() + 8);
  if (version != DemosVersion)
    return "its version is " + std::to_string(version) + ", not " + std::to_string(DemosVersion);
  if (count < 0 || (image.size() - WatchedDemosHeaderSize) / WatchedDemoSize < size_t(count) ||
      image.size() != WatchedDemosHeaderSize + WatchedDemoSize * size_t(count))
    return "its size does not match its count of " + std::to_string(count) + " demos";
  std::vector<TWatchedDemo> read(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* at = image.data() + WatchedDemosHeaderSize + WatchedDemoSize * size_t(i);
    TWatchedDemo& d = read[size_t(i)];
    d.Level = GetInt32(at + 50);
    if (!GetName<GameDatNameLength>(at, d.Player) ||
        !GetName<GameDatCollectionNameLength>(at + 13, d.Collection))
      return "demo " + std::to_string(i + 1) + ": a name longer than its field";
    if (d.Level < 0 || d.Level >= MaxLevels)
      return "demo " + std::to_string(i + 1) + ": level " + std::to_string(d.Level) +
             " is outside a collection";
  }
  demos = std::move(read);
  return "";
}

//-----------------------------------------------------------------------------
// [SECTION] The side file
//-----------------------------------------------------------------------------

namespace {

TSideFile& DemosFile() {
  static TSideFile file("Demos.dat", "uRating");
  return file;
}

// The demos watched, none when there is no file or it was damaged (then
// reported and kept aside, or, when no copy could be kept, left in place
// and never saved over).
std::vector<TWatchedDemo> LoadWatched() {
  std::vector<TWatchedDemo> demos;
  DemosFile().Load(DemosMaxFileSize,
                   [&](std::span<const uint8_t> image, std::vector<std::string>&) {
                     return DecodeWatchedDemos(image, demos);
                   });
  return demos;
}

bool SaveWatched(const std::vector<TWatchedDemo>& demos) {
  return DemosFile().Save(EncodeWatchedDemos(demos));
}

bool Same(const TWatchedDemo& d, const std::string& player, const std::string& collection,
          int32_t level) {
  return d.Player == player.substr(0, GameDatNameLength) &&
         d.Collection == collection.substr(0, GameDatCollectionNameLength) && d.Level == level;
}

}  // namespace

std::string WatchedDemosPath() { return DemosFile().Path(); }

bool DemoWatched(const std::string& player, const std::string& collection, int32_t level) {
  const std::vector<TWatchedDemo> demos = LoadWatched();
  return std::any_of(demos.begin(), demos.end(),
                     [&](const TWatchedDemo& d) { return Same(d, player, collection, level); });
}

bool MarkDemoWatched(const std::string& player, const std::string& collection, int32_t level) {
  std::vector<TWatchedDemo> demos = LoadWatched();
  for (const TWatchedDemo& d : demos)
    if (Same(d, player, collection, level)) return true;
  demos.push_back({player.substr(0, GameDatNameLength),
                   collection.substr(0, GameDatCollectionNameLength), level});
  return SaveWatched(demos);
}

void ForgetWatchedDemos(const std::string& player) {
  std::vector<TWatchedDemo> demos = LoadWatched();
  const std::string name = player.substr(0, GameDatNameLength);
  const size_t before = demos.size();
  std::erase_if(demos, [&](const TWatchedDemo& d) { return d.Player == name; });
  if (demos.size() != before) SaveWatched(demos);
}
