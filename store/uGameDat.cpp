// uGameDat: see the header.
#include "store/uGameDat.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/uT.h"
#include "game/uLevels.h"
#include "platform/Files.h"
#include "store/uSideFile.h"

TGameDat_MainRec GameDat;
size_t GameDatSizeLimit = GameDatMaxFileSize;

namespace {

const char* const StoreFolder = "\\SavedData";
const char* const StoreName = "Game.dat";

void SetDefaults(TGameDat_MainRec& store) {
  store.Version = GameDatVersion;
  store.SoundVolume = 0.5f;
  store.MusicVolume = 0.5f;
  store.Zoom = 1.0f;
  store.Speed = 0.5f;
}

// Set when a store that is not exactly version 1 could not be kept aside:
// nothing is saved over it, so it is never lost.
bool StoreMustStay = false;

std::string KeptName(const std::string& aside) {
  return std::filesystem::path(aside).filename().string();
}

void ReportDamaged(const std::string& realPath, const std::string& fault) {
  const std::string aside = KeepFileAside(realPath, true);
  StoreMustStay = aside.empty();
  ReportError("uGameDat.LoadStore: damaged player store \"" + ShownPath(GameDatPath()) +
              "\": " + fault +
              (aside.empty() ? "; it could not be kept aside, so nothing is saved over it"
                             : "; kept as \"" + KeptName(aside) + "\"") +
              "; starting with no players");
}

// Old builds named their temporaries "Game.dat.new-<process>".
void RemoveStaleTemporaries(const std::string& realPath) {
  RemoveStaleReplacements(realPath);
  const std::filesystem::path store(realPath);
  const std::string prefix = store.filename().string() + ".new-";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(store.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
      std::filesystem::remove(e.path(), ec);
  }
}

TGameDat_PlayerRec& NoPlayer() {
  static TGameDat_PlayerRec empty;
  empty = TGameDat_PlayerRec{};
  return empty;
}

bool HasCurrentPlayer() {
  return GameDat.CurrentPlayer >= 0 && GameDat.CurrentPlayer < GameDat.Players.Count &&
         size_t(GameDat.CurrentPlayer) < GameDat.Players.Items.size();
}

std::string CutName(const std::string& name) { return name.substr(0, GameDatNameLength); }

}  // namespace

std::string GameDatPath() { return ProgramDir + StoreFolder + "\\" + StoreName; }

void LoadStore() {
  const std::string real = ResolvePath(GameDatPath());
  StoreMustStay = false;
  RemoveStaleTemporaries(real);
  std::error_code ec;
  if (!std::filesystem::exists(real, ec)) {
    SetDefaults(GameDat);
    return;
  }
  std::vector<uint8_t> image;
  std::string fault;
  uintmax_t size = std::filesystem::file_size(real, ec);
  if (ec || !std::filesystem::is_regular_file(real, ec)) {
    fault = "it is not a readable file";
  } else if (size > GameDatSizeLimit) {
    fault = "the file has " + std::to_string(size) + " bytes, more than any store";
  } else {
    try {
      image = ReadWholeFile(GameDatPath(), "uGameDat.LoadStore");
    } catch (const TFileError&) {
      fault = "it cannot be read";
    }
    if (fault.empty() && image.size() > GameDatSizeLimit)
      fault = "the file has " + std::to_string(image.size()) + " bytes, more than any store";
  }
  std::vector<std::string> notes;
  if (fault.empty()) fault = DecodeGameDat(image, GameDat, &notes);
  if (!fault.empty()) {
    ReportDamaged(real, fault);
    GameDat = TGameDat_MainRec{};
    SetDefaults(GameDat);
    return;
  }
  if (notes.empty()) return;
  for (const std::string& note : notes) LogLine("uGameDat.LoadStore: " + note);
  const std::string aside = KeepFileAside(real, false);
  StoreMustStay = aside.empty();
  LogLine("uGameDat.LoadStore: the store as it was is " +
          (aside.empty()
               ? std::string("kept in place: it could not be copied, so nothing is saved over it")
               : "kept as \"" + KeptName(aside) + "\""));
}

bool SaveStore() {
  if (StoreMustStay) {
    ReportError("uGameDat.SaveStore: not saved: the player store \"" + ShownPath(GameDatPath()) +
                "\" could not be kept aside and is not written over");
    return false;
  }
  if (const size_t size = EncodedGameDatSize(GameDat); size > GameDatSizeLimit) {
    ReportError("uGameDat.SaveStore: not saved: the player store would have " +
                std::to_string(size) + " bytes, more than the " + std::to_string(GameDatSizeLimit) +
                " a store may have");
    return false;
  }
  GameDat.Version = GameDatVersion;
  const std::string folder = ResolvePath(ProgramDir + StoreFolder);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  try {
    if (ec)
      throw TFileError{"uGameDat.SaveStore: cannot create \"" + folder + "\": " + ec.message()};
    WriteFileReplacing(GameDatPath(), EncodeGameDat(GameDat), "uGameDat.SaveStore");
  } catch (const TFileError& e) {
    // Shown: a save that fails unseen would pass for one that worked.
    ReportError(e.Message);
    return false;
  }
  return true;
}

void FreeStore() {
  GameDat.Players.Items.clear();
  GameDat.Players.Items.shrink_to_fit();
  GameDat.Players.Count = 0;
}

void ResetStore() {
  GameDat = TGameDat_MainRec{};
  StoreMustStay = false;
  GameDatSizeLimit = GameDatMaxFileSize;
}

bool NameIsFree(const std::string& name) {
  const std::string cut = CutName(name);
  for (int32_t i = 0; i < GameDat.Players.Count && size_t(i) < GameDat.Players.Items.size(); ++i)
    if (GameDat.Players.Items[size_t(i)].Name.Get() == cut) return false;
  return true;
}

bool AddPlayer(const std::string& name, const std::string& collection) {
  const std::string fileName = collection + ".cln";
  if (!IsPlainFileName(fileName)) {
    ReportError("uGameDat.AddPlayer: \"" + collection +
                "\" is not a collection name inside \"Collections\"");
    return false;
  }
  auto header = std::make_unique<TCollectionHeader>();
  ReadCollectionHeader(CollectionPath(fileName), *header);  // reports a missing file
  // Never a store the next start would refuse as damaged.
  const size_t size = EncodedGameDatSize(GameDat) + GameDatPlayerBlockSize(header->LevelCount);
  if (size > GameDatSizeLimit) {
    ReportError("uGameDat.AddPlayer: no room for another player: the player store would have " +
                std::to_string(size) + " bytes, more than the " + std::to_string(GameDatSizeLimit) +
                " a store may have; delete a player first");
    return false;
  }
  TGameDat_PlayersRec& players = GameDat.Players;
  players.Items.resize(size_t(players.Count));
  players.Count += 1;
  TGameDat_PlayerRec& p = players.Items.emplace_back();
  p.Name.Set(CutName(name));
  p.Collection.FileName.Set(fileName);  // cut to 36
  p.Collection.LevelCount = header->LevelCount;
  p.Collection.Marker = 1;
  p.Collection.Levels.assign(size_t(p.Collection.LevelCount), TGameDat_LevelRec{});
  if (!p.Collection.Levels.empty()) p.Collection.Levels[0].Status = LevelCurrent;
  SaveStore();
  return true;
}

void DeletePlayer(int32_t index) {
  TGameDat_PlayersRec& players = GameDat.Players;
  if (index < 0 || index >= players.Count || size_t(index) >= players.Items.size()) {
    ReportError("uGameDat.DeletePlayer: no player " + std::to_string(index));
    return;
  }
  players.Items.erase(players.Items.begin() + index);
  players.Count -= 1;
  GameDat.CurrentPlayer = index < players.Count ? index : std::max(players.Count - 1, 0);
  SaveStore();
}

TGameDat_PlayerRec& CurrentPlayerRec() {
  return HasCurrentPlayer() ? GameDat.Players.Items[size_t(GameDat.CurrentPlayer)] : NoPlayer();
}

TGameDat_CollectionRec& CurrentCollection() { return CurrentPlayerRec().Collection; }

std::string CurrentCollectionName() {
  std::string name = CurrentCollection().FileName.Get();
  if (!HasCurrentPlayer() || IsPlainFileName(name)) return name;
  ReportError("uGameDat.CurrentCollectionName: \"" + name +
              "\" is not a file name inside \"Collections\"; refused");
  return "";
}

std::string CurrentCollectionPath() {
  std::string name = CurrentCollectionName();
  return name.empty() ? "" : CollectionPath(name);
}

bool FitCollectionRecord(TGameDat_PlayerRec& player, int32_t levelCount) {
  TGameDat_CollectionRec& c = player.Collection;
  bool changed = false;
  if (c.LevelCount < 0 || size_t(c.LevelCount) != c.Levels.size()) {
    c.LevelCount = int32_t(c.Levels.size());
    changed = true;
  }
  if (levelCount > c.LevelCount) {
    c.Levels.resize(size_t(levelCount));
    c.LevelCount = levelCount;
    changed = true;
  }
  const int32_t last =
      std::max(0, std::min(c.LevelCount, levelCount > 0 ? levelCount : c.LevelCount) - 1);
  if (player.CurrentLevel < 0 || player.CurrentLevel > last) {
    player.CurrentLevel = std::clamp(player.CurrentLevel, 0, last);
    changed = true;
  }
  // Nothing to play: the record began as an empty one.
  if (levelCount > 0 && std::all_of(c.Levels.begin(), c.Levels.end(), [](const auto& level) {
        return level.Status == LevelUnknown;
      })) {
    c.Levels[0].Status = LevelCurrent;
    player.CurrentLevel = 0;
    changed = true;
  }
  return changed;
}

int32_t CountLevelsWithStatus(uint8_t status) {
  int32_t n = 0;
  for (const TGameDat_LevelRec& level : CurrentCollection().Levels)
    if (level.Status == status) ++n;
  return n;
}
