// musicgen: writes the game's tracker modules from tunes kept as text, and
// "music.ini" naming them for the sound depot.
//
// Usage: musicgen MODULE_FOLDER MUSIC_INI KEY=TUNE_FILE...
// Each tune "<name>.tune" becomes "<name>.xm" in MODULE_FOLDER, and
// MUSIC_INI gets one line "KEY <name>.xm" per tune, in the order given.
// Every tune is read and checked before anything is written, so a bad tune
// leaves the previous modules and music.ini as they were.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Tune.h"
#include "Xm.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

// Replaces the file whole, so a reader never sees half a file; the reason
// of a failure goes to standard error.
bool WriteWhole(const fs::path& path, const std::string& bytes) {
  try {
    WriteFileReplacing(path.string(), bytes, "musicgen");
  } catch (const TFileError& e) {
    std::fprintf(stderr, "%s\n", e.Message.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: musicgen MODULE_FOLDER MUSIC_INI KEY=TUNE_FILE...\n");
    return 2;
  }
  const fs::path outDir = argv[1], ini = argv[2];
  struct Job {
    std::string Key;
    fs::path Module;
    std::string Bytes;
  };
  std::vector<Job> jobs;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || arg.find(' ') != std::string::npos) {
      std::fprintf(stderr, "musicgen: \"%s\" is not KEY=TUNE_FILE\n", arg.c_str());
      return 2;
    }
    const fs::path tunePath = arg.substr(eq + 1);
    std::ifstream f(tunePath, std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "musicgen: cannot read the tune \"%s\"\n", tunePath.c_str());
      return 1;
    }
    std::stringstream text;
    text << f.rdbuf();
    xm::Module m;
    std::string error;
    if (!tune::Parse(text.str(), tunePath.filename().string(), m, error)) {
      std::fprintf(stderr, "musicgen: %s\n", error.c_str());
      return 1;
    }
    jobs.push_back({arg.substr(0, eq), outDir / (tunePath.stem().string() + ".xm"), xm::Bytes(m)});
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "musicgen: cannot create the folder \"%s\": %s\n", outDir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  std::string iniText = "; The game's music: slot key, then the module's file in \\Sound\\Mus.\r\n";
  for (const Job& j : jobs) {
    if (!WriteWhole(j.Module, j.Bytes)) {
      std::fprintf(stderr, "musicgen: cannot write \"%s\"\n", j.Module.c_str());
      return 1;
    }
    iniText += j.Key + " " + j.Module.filename().string() + "\r\n";
  }
  if (!WriteWhole(ini, iniText)) {
    std::fprintf(stderr, "musicgen: cannot write \"%s\"\n", ini.c_str());
    return 1;
  }
  return 0;
}
