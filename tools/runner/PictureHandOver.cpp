// LevelPicture in the headless runner: no drawing and no sky of its own; a
// run with --png or --sky becomes a run of runner-png (see the header).
#include "tools/runner/LevelPicture.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

std::string HandOverToPictures(char** argv) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "cannot find the runner's own folder: " + ec.message();
  const std::string sibling = (self.parent_path() / "runner-png").string();
  execv(sibling.c_str(), argv);
  return "cannot start " + sibling + ": " + std::strerror(errno);
}

std::string OpenLevelPicture(const std::string& /*gameDir*/) {
  return "this runner draws no pictures";
}
TMaster* LevelPictureScreen() { return nullptr; }
TSpriteQuad* LevelPictureQuad() { return nullptr; }
std::string WriteLevelPicture(TMap& /*map*/, const std::string& /*path*/, TBasic* /*behind*/) {
  return "no picture open";
}
void CloseLevelPicture() {}
TMaster* CreateSky() { return nullptr; }
