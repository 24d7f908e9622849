// uCollections: see the header.
#include "store/uCollections.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/uT.h"
#include "game/uLevels.h"
#include "store/uSideFile.h"

const char* const CollectionsFileName = "Collections.dat";

namespace {

TSideFile& SideFile() {
  static TSideFile file(CollectionsFileName, "uCollections");
  return file;
}

bool Loaded = false;
std::vector<TCollectionRecord> Records;

// Collection files are found without regard to case.
bool SameFile(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool HasPlayer() {
  return GameDat.Players.Count > 0 && GameDat.CurrentPlayer >= 0 &&
         GameDat.CurrentPlayer < GameDat.Players.Count &&
         size_t(GameDat.CurrentPlayer) < GameDat.Players.Items.size();
}

// The player's record of a collection in the side file, or none.
std::vector<TCollectionRecord>::iterator Find(const std::string& player,
                                              const std::string& fileName) {
  return std::find_if(Records.begin(), Records.end(), [&](const TCollectionRecord& r) {
    return r.Player.Get() == player && SameFile(r.FileName.Get(), fileName);
  });
}

// A player's record of his current collection, as the side file keeps it.
TCollectionRecord RecordOfCurrent(const TGameDat_PlayerRec& p) {
  TCollectionRecord r;
  r.Player = p.Name;
  r.FileName = p.Collection.FileName;
  r.CurrentLevel = p.CurrentLevel;
  r.TotalScore = p.TotalScore;
  r.Marker = p.Collection.Marker;
  r.Levels = p.Collection.Levels;
  return r;
}

}  // namespace

std::vector<TCollectionRecord>& CollectionRecords() {
  if (!Loaded) {
    Loaded = true;
    Records.clear();
    SideFile().Load(CollectionsMaxFileSize,
                    [](std::span<const uint8_t> image, std::vector<std::string>& notes) {
                      return DecodeCollections(image, Records, &notes);
                    });
  }
  return Records;
}

bool SaveCollectionRecords() {
  const std::vector<uint8_t> image = EncodeCollections(CollectionRecords());
  return SideFile().Save(image);
}

void ResetCollectionRecords() {
  Loaded = false;
  Records.clear();
  SideFile().Reset();
}

bool CollectionFinished(const std::vector<TGameDat_LevelRec>& levels) {
  return !levels.empty() && levels.back().Status == LevelPassed;
}

TCollectionProgress CollectionProgress(const std::string& name) {
  TCollectionProgress progress;
  if (!HasPlayer()) return progress;
  const TGameDat_PlayerRec& p = CurrentPlayerRec();
  const std::string fileName = name + ".cln";
  const std::vector<TGameDat_LevelRec>* levels = nullptr;
  if (SameFile(p.Collection.FileName.Get(), fileName)) {
    progress.Current = true;
    progress.TotalScore = p.TotalScore;
    levels = &p.Collection.Levels;
  } else {
    CollectionRecords();
    const auto r = Find(p.Name.Get(), fileName);
    if (r == Records.end()) return progress;
    progress.TotalScore = r->TotalScore;
    levels = &r->Levels;
  }
  progress.Known = true;
  progress.LevelCount = int32_t(levels->size());
  progress.Passed = int32_t(std::count_if(levels->begin(), levels->end(),
                                          [](const auto& l) { return l.Status == LevelPassed; }));
  progress.Finished = CollectionFinished(*levels);
  return progress;
}

bool SwitchCollection(const std::string& name) {
  if (!HasPlayer()) {
    ReportError("uCollections.SwitchCollection: no player");
    return false;
  }
  const std::string fileName = name + ".cln";
  if (!IsPlainFileName(fileName) || fileName.size() > size_t(GameDatCollectionNameLength)) {
    ReportError("uCollections.SwitchCollection: \"" + name +
                "\" is not a collection name inside \"Collections\"");
    return false;
  }
  TGameDat_PlayerRec& p = CurrentPlayerRec();
  if (SameFile(p.Collection.FileName.Get(), fileName)) return true;
  CollectionRecords();
  const std::string player = p.Name.Get();
  // The one he leaves: into the side file, in place of an older record.
  TCollectionRecord leaving = RecordOfCurrent(p);
  if (auto old = Find(player, leaving.FileName.Get()); old != Records.end())
    *old = std::move(leaving);
  else
    Records.push_back(std::move(leaving));
  // The one he takes: his own record, or a new one.
  auto taken = Find(player, fileName);
  if (taken != Records.end()) {
    p.Collection.FileName = taken->FileName;
    p.Collection.Marker = taken->Marker;
    p.Collection.Levels = taken->Levels;
    p.CurrentLevel = taken->CurrentLevel;
    p.TotalScore = taken->TotalScore;
  } else {
    auto header = std::make_unique<TCollectionHeader>();
    ReadCollectionHeader(CollectionPath(fileName), *header);  // reports a missing file
    p.Collection.FileName.Set(fileName);
    p.Collection.Marker = 1;
    p.Collection.Levels.assign(size_t(std::max(0, header->LevelCount)), TGameDat_LevelRec{});
    if (!p.Collection.Levels.empty()) p.Collection.Levels[0].Status = LevelCurrent;
    p.CurrentLevel = 0;
    p.TotalScore = 0;
  }
  p.Collection.LevelCount = int32_t(p.Collection.Levels.size());
  const int32_t last = std::max(0, p.Collection.LevelCount - 1);
  p.CurrentLevel = std::clamp(p.CurrentLevel, 0, last);
  // The side file first with both records, then the store, then the side
  // file without the one now current: a save that dies in between leaves
  // each record in one file at least (the store's wins over a copy).
  SaveCollectionRecords();
  SaveStore();
  if (taken = Find(player, fileName); taken != Records.end()) {
    Records.erase(taken);
    SaveCollectionRecords();
  }
  return true;
}

void ForgetPlayerCollections(const std::string& playerName) {
  CollectionRecords();
  const auto gone = std::remove_if(Records.begin(), Records.end(), [&](const TCollectionRecord& r) {
    return r.Player.Get() == playerName;
  });
  if (gone == Records.end()) return;
  Records.erase(gone, Records.end());
  SaveCollectionRecords();
}
