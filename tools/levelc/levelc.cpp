// levelc: the level designer's compiler. Sources are the text form of
// data/levels/FORMAT.md; a collection is a folder of them, taken in the
// order of their file names.
//
//   levelc collection <folder> <out.cln>      a folder of *.lvl into a collection
//   levelc level <in.lvl> <out>               one source into a stand-alone level file
//   levelc decompile <in.cln> <folder>        a collection into 001.lvl, 002.lvl, ...
//   levelc decompile-level <in> <out.lvl>     a stand-alone level file into a source
//   levelc check <in.lvl>...                  parse and report, write nothing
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

#include "core/uUtil.h"
#include "game/uLevels.h"
#include "platform/Files.h"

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

int Usage() {
  std::cerr << "usage: levelc collection <folder> <out.cln>\n"
               "       levelc level <in.lvl> <out>\n"
               "       levelc decompile <in.cln> <folder>\n"
               "       levelc decompile-level <in> <out.lvl>\n"
               "       levelc check <in.lvl>...\n";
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
