// Helpers of the end-to-end tests: a private game folder, a scripted run of
// the real game in it, and the screenshots it takes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

// A private game folder: links to the shipped files, its own writable state.
inline fs::path MakeGameFolder(const std::string& name) {
  const fs::path dir = fs::path(WD_BINARY_DIR) / "e2e" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(WD_GAME_DIR)) {
    const std::string n = entry.path().filename().string();
    if (n == "Error.log" || n == "Options.txt" || n == "SavedData" || n == "KeyArray.dat") continue;
    // The first start converts and removes the shipped JPEG pictures, so
    // each run gets pictures of its own.
    if (n == "Textures")
      fs::copy(entry.path(), dir / n, fs::copy_options::recursive);
    else
      fs::create_symlink(entry.path(), dir / n);
  }
  return dir;
}

inline void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the game in dir with a script; returns its exit status (-1 when it
// could not be started or did not end normally).
inline int RunGame(const fs::path& dir, const std::string& script) {
  WriteFile(dir / "script.txt", script);
  std::vector<std::string> env;
  // In the sanitizer run the whole game keeps every check but the leak
  // check at its exit, whose stop-the-world tracer now and then crashes
  // while the drivers' threads end; leaks are checked by the unit tests.
  std::string asan = "ASAN_OPTIONS=detect_leaks=0";
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
      asan = entry + ":detect_leaks=0";
    else
      env.push_back(entry);
  }
  env.push_back(asan);
  env.push_back("WORMDRIFT_SCRIPT=" + (dir / "script.txt").string());
  env.push_back("WORMDRIFT_MESSAGES=stderr");
  env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
  env.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  const std::string exe = (dir / "Wormdrift").string();
  char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // What the game says to the user goes to standard error in these runs.
  const std::string errPath = (dir / "stderr.txt").string();
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // Programs the game starts keep no pipe of the test runner open.
  const std::string outPath = (dir / "stdout.txt").string();
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct TImage {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;
  uint32_t Pixel(int x, int y) const {  // 0xRRGGBB
    const uint8_t* p = &Rgba[(static_cast<size_t>(y) * Width + x) * 4];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
};

inline bool LoadPng(const fs::path& path, TImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGBA;
  image.Width = png.width;
  image.Height = png.height;
  image.Rgba.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image.Rgba.data(), 0, nullptr) != 0;
}

inline bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

}  // namespace e2e

using namespace e2e;
