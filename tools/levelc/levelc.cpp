// levelc: the level designer's compiler. Sources are the text form of
// data/levels/FORMAT.md; a collection is a folder of them, taken in the
// order of their file names.
//
//   levelc collection <folder> <out.cln>      a folder of *.lvl into a collection
//   levelc level <in.lvl> <out>               one source into a stand-alone level file
//   levelc decompile <in.cln> <folder>        a collection into 001.lvl, 002.lvl, ...
//   levelc decompile-level <in> <out.lvl>     a stand-alone level file into a source
//   levelc check <in.lvl>...                  parse and report, write nothing
//   levelc proofs <folder> <out.proofs>       the key scripts beside a folder's
//                                             sources, played to their wins
//
// Outputs are complete or absent: each is written beside its final name and
// renamed into place. Exit status 0 on success, 1 on any fault.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <cstdlib>

#include "core/uFrame.h"
#include "core/uInput.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uGameHost.h"
#include "game/uLevelSession.h"
#include "game/uLevels.h"
#include "game/uProofs.h"
#include "platform/Files.h"
#include "tools/runner/KeyScript.h"

namespace fs = std::filesystem;

namespace {

struct TFault {
  std::string Text;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw TFault{path.string() + ": cannot be read"};
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteAll(const fs::path& path, const void* data, size_t size) {
  try {
    WriteFileReplacing(path.string(), std::span(static_cast<const uint8_t*>(data), size), "levelc");
  } catch (const TFileError& e) {
    throw TFault{e.Message};
  }
}

TLevelEntry ParseFile(const fs::path& path) {
  TLevelEntry entry;
  std::vector<std::string> warnings;
  std::string fault = ParseLevelSource(ReadAll(path), entry, &warnings);
  if (!fault.empty()) throw TFault{path.string() + ": " + fault};
  for (const std::string& w : warnings)
    std::cerr << "levelc: " << path.string() << ": warning: " << EscapeControls(w) << "\n";
  return entry;
}

std::vector<fs::path> SourcesOf(const fs::path& folder) {
  std::vector<fs::path> sources;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".lvl") sources.push_back(e.path());
  if (ec) throw TFault{folder.string() + ": " + ec.message()};
  std::sort(sources.begin(), sources.end());
  return sources;
}

std::string SourceOf(const TLevelEntry& entry, const std::string& where) {
  std::string error;
  std::string text = LevelToSource(entry, error);
  if (!error.empty()) throw TFault{where + ": " + error};
  return text;
}

void CompileCollection(const fs::path& folder, const fs::path& out) {
  std::vector<TLevelEntry> levels;
  for (const fs::path& source : SourcesOf(folder)) levels.push_back(ParseFile(source));
  if (levels.empty()) throw TFault{folder.string() + ": no .lvl sources"};
  if (levels.size() > size_t(MaxLevels))
    throw TFault{folder.string() + ": over " + std::to_string(MaxLevels) + " levels"};
  std::vector<uint8_t> bytes = EncodeCollection(levels);
  WriteAll(out, bytes.data(), bytes.size());
}

void CompileLevel(const fs::path& source, const fs::path& out) {
  TLevelEntry entry = ParseFile(source);
  std::vector<uint8_t> bytes = EncodeLevelRecord(entry.Level, entry.Cells);
  WriteAll(out, bytes.data(), bytes.size());
}

void DecompileCollection(const fs::path& in, const fs::path& folder) {
  std::string image = ReadAll(in);
  TMemoryInput input({reinterpret_cast<const uint8_t*>(image.data()), image.size()});
  auto header = std::make_unique<TCollectionHeader>();
  std::string fault = DecodeCollectionHeader(input, *header);
  if (!fault.empty()) throw TFault{in.string() + ": " + fault};
  fs::create_directories(folder);
  const int width = header->LevelCount >= 1000 ? 4 : 3;
  for (int32_t i = 0; i < header->LevelCount; ++i) {
    TLevelEntry entry;
    entry.Name = LevelName(*header, i);
    fault = DecodeCollectionLevel(input, i, entry.Level, entry.Cells);
    if (!fault.empty()) throw TFault{in.string() + ": " + fault};
    std::string name = std::to_string(i + 1);
    name = std::string(size_t(std::max(0, width - int(name.size()))), '0') + name + ".lvl";
    std::string text = SourceOf(entry, in.string() + ": level " + std::to_string(i));
    WriteAll(folder / name, text.data(), text.size());
  }
}

void DecompileLevel(const fs::path& in, const fs::path& out) {
  std::string image = ReadAll(in);
  TMemoryInput input({reinterpret_cast<const uint8_t*>(image.data()), image.size()});
  TLevelEntry entry;
  std::string fault = DecodeLevelRecord(input, 0, entry.Level, entry.Cells);
  if (!fault.empty()) throw TFault{in.string() + ": " + fault};
  std::string text = SourceOf(entry, in.string());
  WriteAll(out, text.data(), text.size());
}

// Steps a script may take past its end before its level counts as unproven.
constexpr int64_t StepsAfterKeys = 2000;

// The program folder of the plays, for the reports of the rules; removed
// however the run ends.
class TScratchFolder {
 public:
  TScratchFolder() {
    setenv("WORMDRIFT_MESSAGES", "stderr", 0);
    try {
      Dir = MakePrivateTempFolder("wormdrift-levelc");
    } catch (const TFileError& e) {
      throw TFault{e.Message};
    }
    ProgramDir = Dir;
  }
  ~TScratchFolder() {
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

 private:
  std::string Dir;
};

// Plays a level with its key script as the game does (the runner's way:
// normal damage, the level's index for the Exit's bonus) and keeps the
// changes the keyboard logged up to the win. No win: no proof, and a
// warning.
TLevelProof ProveLevel(const TLevelEntry& level, int32_t index, const TKeyScript& script,
                       const fs::path& keys) {
  THeadlessGame host;
  host.LevelIndex = index;
  StepCounter = 0;
  TLevelProof proof;
  {
    TLevelSession session(host, &level);
    if (!session.Loaded()) throw TFault{keys.string() + ": " + session.LoadError()};
    const int64_t limit = script.TotalSteps() + StepsAfterKeys;
    while (host.Outcomes.empty() && session.Steps < limit) session.Step();
    if (!host.Outcomes.empty() && host.Outcomes.front() == 1) {
      proof.WinStep = int32_t(session.Steps);
      int32_t n = 0;
      while (n < Keyboard->LogCount && KeyLog[n].Step <= proof.WinStep) ++n;
      proof.Changes.assign(KeyLog, KeyLog + n);
    }
  }
  if (!proof.Proven())
    std::cerr << "levelc: " << keys.string() << ": warning: does not win its level; no proof\n";
  return proof;
}

// The proofs of a folder's levels, in the order of the collection: each
// level's "<name>.keys" beside its "<name>.lvl"; a level without one has
// no proof.
void CompileProofs(const fs::path& folder, const fs::path& out) {
  TScratchFolder scratch;
  int32_t result = 0;
  auto keyboard = std::make_unique<TMyKB>(nullptr, result, "");
  Keyboard = keyboard.get();
  TKeyScript script;
  keyboard->StateSource = [&script](uint8_t state[256]) {
    TKeyScript::FillState(script.KeysAt(Keyboard->StepNo), state);
  };
  TProofs proofs;
  const std::vector<fs::path> sources = SourcesOf(folder);
  try {
    for (size_t i = 0; i < sources.size(); ++i) {
      const fs::path keys = fs::path(sources[i]).replace_extension(".keys");
      TLevelProof& proof = proofs.Levels.emplace_back();
      if (!fs::exists(keys)) continue;
      const std::string fault = ParseKeyScript(ReadAll(keys), script);
      if (!fault.empty()) throw TFault{keys.string() + ": " + fault};
      proof = ProveLevel(ParseFile(sources[i]), int32_t(i), script, keys);
    }
  } catch (...) {
    Keyboard = nullptr;
    throw;
  }
  Keyboard = nullptr;
  const std::vector<uint8_t> bytes = EncodeProofs(proofs);
  WriteAll(out, bytes.data(), bytes.size());
}

int Usage() {
  std::cerr << "usage: levelc collection <folder> <out.cln>\n"
               "       levelc level <in.lvl> <out>\n"
               "       levelc decompile <in.cln> <folder>\n"
               "       levelc decompile-level <in> <out.lvl>\n"
               "       levelc check <in.lvl>...\n"
               "       levelc proofs <folder> <out.proofs>\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string command = args[0];
  try {
    if (command == "collection" && args.size() == 3)
      CompileCollection(args[1], args[2]);
    else if (command == "level" && args.size() == 3)
      CompileLevel(args[1], args[2]);
    else if (command == "decompile" && args.size() == 3)
      DecompileCollection(args[1], args[2]);
    else if (command == "decompile-level" && args.size() == 3)
      DecompileLevel(args[1], args[2]);
    else if (command == "proofs" && args.size() == 3)
      CompileProofs(args[1], args[2]);
    else if (command == "check" && args.size() >= 2)
      for (size_t i = 1; i < args.size(); ++i) ParseFile(args[i]);
    else
      return Usage();
  } catch (const TFault& fault) {
    // Faults quote the files they come from: never raw controls.
    std::cerr << "levelc: " << EscapeControls(fault.Text) << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "levelc: " << EscapeControls(e.what()) << "\n";
    return 1;
  }
  return 0;
}
