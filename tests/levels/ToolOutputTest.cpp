// What the level tools print of a damaged source: faults that quote its
// bytes show control bytes escaped, so a file cannot steer the terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Standard output and error of a command.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(LevelTools, ControlBytesOfASourceAreEscapedInWhatTheyPrint) {
  const fs::path dir = MakeTestFolder("wd_tool_output");
  // An escape sequence (ESC [ 2 J clears a screen) and the one-byte C1
  // CSI written as UTF-8, in a keyword the parser quotes back.
  const fs::path level = dir / "bad.lvl";
  std::ofstream(level, std::ios::binary) << "name \"x\"\nsize 3 x 1\nco\x1b[2J\xc2\x9blour red\n";
  for (const std::string& tool : {std::string(WD_LEVELC) + " check", std::string(WD_RUNNER)}) {
    SCOPED_TRACE(tool);
    const std::string out = Output(tool + " '" + level.string() + "'");
    EXPECT_NE(out.find("unknown keyword \"co\\x1B[2J\\xC2\\x9Blour\""), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos);
  }
  fs::remove_all(dir);
}

}  // namespace
