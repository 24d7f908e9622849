// uGameDat_v1: see the header.
#include "store/uGameDat_v1.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

void Put(std::vector<uint8_t>& out, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + n);
}
template <typename T>
void PutValue(std::vector<uint8_t>& out, const T& v) {
  Put(out, &v, sizeof v);
}

// Reads fields in file order; every read is checked against the image.
class TReader {
 public:
  explicit TReader(std::span<const uint8_t> image) : Image(image) {}
  bool Get(void* dst, size_t n) {
    if (n > Image.size() - Pos) return false;
    if (n == 0) return true;  // dst may be the null data() of an empty array
    std::memcpy(dst, Image.data() + Pos, n);
    Pos += n;
    return true;
  }
  template <typename T>
  bool GetValue(T& v) {
    return Get(&v, sizeof v);
  }
  size_t Left() const { return Image.size() - Pos; }

 private:
  std::span<const uint8_t> Image;
  size_t Pos = 0;
};

std::string Text(int64_t v) { return std::to_string(v); }

// A setting that is not finite gets its default; others are held to 0..1.
void MendSetting(float& value, float fallback, const char* name, std::vector<std::string>* notes) {
  if (!std::isfinite(value)) {
    if (notes) notes->push_back(std::string(name) + " is not a number; set to its default");
    value = fallback;
  } else if (value < 0 || value > 1) {
    if (notes) notes->push_back(std::string(name) + " " + std::to_string(value) + " held to 0..1");
    value = value < 0 ? 0.0f : 1.0f;
  }
}

// The players' numbers a store cannot hold: negative counts, scores and
// times, times that are not finite. Each kind is mended and counted; one
// note a kind, however many players have it.
class TNumberMender {
 public:
  void Count(double& value, const char* name) {
    if (std::isfinite(value) && value >= 0) return;
    value = 0;
    ++Mended[name];
  }
  void Count(int32_t& value, const char* name) {
    if (value >= 0) return;
    value = 0;
    ++Mended[name];
  }
  // The player's total: the sum of the best scores of his passed levels.
  void Total(TGameDat_PlayerRec& p) {
    if (p.TotalScore >= 0) return;
    int64_t sum = 0;
    for (const TGameDat_LevelRec& level : p.Collection.Levels)
      if (level.Status == LevelPassed) sum += level.BestScore;
    p.TotalScore = int32_t(std::min<int64_t>(sum, INT32_MAX));
    ++Mended["TotalScore"];
  }
  void Notes(std::vector<std::string>* notes) const {
    if (!notes) return;
    for (const auto& [name, players] : Mended)
      notes->push_back(std::string(name) + " out of range in " + std::to_string(players) +
                       (players == 1 ? " player" : " players") + "; mended");
  }

 private:
  std::map<std::string, int64_t> Mended;
};

}  // namespace

std::vector<uint8_t> EncodeGameDat(const TGameDat_MainRec& store) {
  std::vector<uint8_t> out;
  PutValue(out, store.Version);
  PutValue(out, store.CurrentPlayer);
  PutValue(out, store.SoundVolume);
  PutValue(out, store.MusicVolume);
  PutValue(out, store.Zoom);
  PutValue(out, store.Speed);
  Put(out, store.Reserved, sizeof store.Reserved);
  const int32_t count =
      std::clamp<int32_t>(store.Players.Count, 0, int32_t(store.Players.Items.size()));
  PutValue(out, count);
  for (int32_t i = 0; i < count; ++i) {
    const TGameDat_PlayerRec& p = store.Players.Items[size_t(i)];
    Put(out, p.Name.Bytes, sizeof p.Name.Bytes);
    PutValue(out, p.TotalTime);
    PutValue(out, p.GamesPlayed);
    PutValue(out, p.TotalScore);
    PutValue(out, p.Skill);
    PutValue(out, p.CurrentLevel);
    Put(out, p.Reserved, sizeof p.Reserved);
    const TGameDat_CollectionRec& c = p.Collection;
    Put(out, c.FileName.Bytes, sizeof c.FileName.Bytes);
    PutValue(out, c.Marker);
    // The records actually held are written, so the count always matches.
    const int32_t levels = int32_t(c.Levels.size());
    PutValue(out, levels);
    Put(out, c.Levels.data(), c.Levels.size() * sizeof(TGameDat_LevelRec));
  }
  return out;
}

size_t EncodedGameDatSize(const TGameDat_MainRec& store) {
  const int32_t count =
      std::clamp<int32_t>(store.Players.Count, 0, int32_t(store.Players.Items.size()));
  size_t size = GameDatHeaderSize;
  for (int32_t i = 0; i < count; ++i)
    size +=
        GameDatPlayerBlockSize(int32_t(store.Players.Items[size_t(i)].Collection.Levels.size()));
  return size;
}

std::string DecodeGameDat(std::span<const uint8_t> image, TGameDat_MainRec& store,
                          std::vector<std::string>* notes) {
  if (image.size() > GameDatMaxFileSize)
    return "the file has " + Text(int64_t(image.size())) + " bytes, more than any store";
  TReader in(image);
  TGameDat_MainRec read;
  int32_t count = 0;
  if (!in.GetValue(read.Version) || !in.GetValue(read.CurrentPlayer) ||
      !in.GetValue(read.SoundVolume) || !in.GetValue(read.MusicVolume) || !in.GetValue(read.Zoom) ||
      !in.GetValue(read.Speed) || !in.Get(read.Reserved, sizeof read.Reserved) ||
      !in.GetValue(count))
    return "the file has " + Text(int64_t(image.size())) + " bytes, less than the " +
           Text(GameDatHeaderSize) + "-byte header";
  if (count < 0 || uint64_t(count) > in.Left() / GameDatPlayerFixedSize)
    return "player count " + Text(count) + " does not fit the file";
  read.Players.Count = count;
  read.Players.Items.resize(size_t(count));
  TNumberMender mender;
  for (int32_t i = 0; i < count; ++i) {
    TGameDat_PlayerRec& p = read.Players.Items[size_t(i)];
    TGameDat_CollectionRec& c = p.Collection;
    const std::string who = "player " + Text(i) + ": ";
    if (!in.Get(p.Name.Bytes, sizeof p.Name.Bytes) || !in.GetValue(p.TotalTime) ||
        !in.GetValue(p.GamesPlayed) || !in.GetValue(p.TotalScore) || !in.GetValue(p.Skill) ||
        !in.GetValue(p.CurrentLevel) || !in.Get(p.Reserved, sizeof p.Reserved) ||
        !in.Get(c.FileName.Bytes, sizeof c.FileName.Bytes) || !in.GetValue(c.Marker) ||
        !in.GetValue(c.LevelCount))
      return who + "the block runs past the end of the file";
    if (p.Name.Bytes[0] > p.Name.MaxLength)
      return who + "name length " + Text(p.Name.Bytes[0]) + " over " + Text(p.Name.MaxLength);
    if (c.FileName.Bytes[0] > c.FileName.MaxLength)
      return who + "collection name length " + Text(c.FileName.Bytes[0]) + " over " +
             Text(c.FileName.MaxLength);
    if (c.LevelCount < 0 || uint64_t(c.LevelCount) > in.Left() / GameDatLevelSize)
      return who + "level count " + Text(c.LevelCount) + " does not fit the file";
    c.Levels.resize(size_t(c.LevelCount));
    in.Get(c.Levels.data(), c.Levels.size() * GameDatLevelSize);
    mender.Count(p.TotalTime, "TotalTime");
    mender.Count(p.GamesPlayed, "GamesPlayed");
    for (TGameDat_LevelRec& level : c.Levels) {
      mender.Count(level.Time, "a level's Time");
      mender.Count(level.Attempts, "a level's Attempts");
      mender.Count(level.BestScore, "a level's BestScore");
    }
    mender.Total(p);
  }
  mender.Notes(notes);
  // Mended rather than refused: nothing is lost by them (the loader keeps
  // a copy of a file with notes before it is written over).
  if (in.Left() > 0 && notes)
    notes->push_back(Text(int64_t(in.Left())) + " bytes after the last player; dropped");
  if (read.Version != GameDatVersion && notes)
    notes->push_back("version " + Text(read.Version) + ", not " + Text(GameDatVersion) +
                     "; read as version " + Text(GameDatVersion));
  if (count == 0 ? read.CurrentPlayer != 0
                 : read.CurrentPlayer < 0 || read.CurrentPlayer >= count) {
    if (notes)
      notes->push_back("current player " + Text(read.CurrentPlayer) + " outside the " +
                       Text(count) + " players; set to 0");
    read.CurrentPlayer = 0;
  }
  MendSetting(read.SoundVolume, 0.5f, "SoundVolume", notes);
  MendSetting(read.MusicVolume, 0.5f, "MusicVolume", notes);
  MendSetting(read.Zoom, 1.0f, "Zoom", notes);
  MendSetting(read.Speed, 0.5f, "Speed", notes);
  store = std::move(read);
  return "";
}
