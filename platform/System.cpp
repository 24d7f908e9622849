// System: the clocks over the monotonic clock, sleeping, message boxes
// (standard error unless the window system shows them), starting sibling
// programs and the developer switch.
#include "platform/System.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>

#include "platform/Desktop.h"
#include "platform/Files.h"

extern char** environ;

namespace {

std::mutex counterMutex;
std::function<int64_t()> counterSource;
int64_t counterFrequency = 0;

// GetTickCount counts from the start of the program; the first use of the
// clocks stands for it.
const std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();

constexpr int64_t NanosecondsPerSecond = 1000000000;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

int64_t PerformanceCounter() {
  {
    std::lock_guard<std::mutex> lock(counterMutex);
    if (counterSource) return counterSource();
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

int64_t PerformanceFrequency() {
  {
    std::lock_guard<std::mutex> lock(counterMutex);
    if (counterSource) return counterFrequency;
  }
  return NanosecondsPerSecond;
}

void SetCounterSource(std::function<int64_t()> source, int64_t frequency) {
  std::lock_guard<std::mutex> lock(counterMutex);
  // A source without a usable frequency would make every interval a
  // division by zero; it counts as no source.
  if (source && frequency > 0) {
    counterSource = std::move(source);
    counterFrequency = frequency;
  } else {
    counterSource = nullptr;
    counterFrequency = 0;
  }
}

uint32_t TickCount() {
  {
    std::lock_guard<std::mutex> lock(counterMutex);
    if (counterSource) return static_cast<uint32_t>(counterSource() / (counterFrequency / 1000.0));
  }
  const auto elapsed = std::chrono::steady_clock::now() - startTime;
  // Wraps after 49.7 days like GetTickCount.
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SleepMs(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void PlatformMessageBox(const std::string& caption, const std::string& text, TMessageBoxKind kind) {
  const char* label = "Info";
  switch (kind) {
    case TMessageBoxKind::Info: break;
    case TMessageBoxKind::Warning: label = "Warning"; break;
    case TMessageBoxKind::Error: label = "Error"; break;
  }
  const char* mode = std::getenv("WORMDRIFT_MESSAGES");
  const bool stderrOnly = mode && std::strcmp(mode, "stderr") == 0;
  if (!stderrOnly && HasDisplay() && Desktop.MessageBox && Desktop.MessageBox(caption, text, kind))
    return;
  std::cerr << label << ": " << caption << ": " << text << std::endl;
}

int32_t StartSiblingProgram(const std::string& folder, const std::string& baseName) {
  return StartSiblingProgram(folder, baseName, nullptr);
}

int32_t StartSiblingProgram(const std::string& folder, const std::string& baseName,
                            std::shared_ptr<std::atomic<bool>> exited) {
  // WinExec's codes: 2 file not found, 3 path not found, 5 access denied,
  // 8 out of memory, 11 not an executable.
  constexpr int32_t kOk = 33, kFileNotFound = 2, kPathNotFound = 3, kAccessDenied = 5,
                    kOutOfMemory = 8, kBadFormat = 11;

  std::string name = baseName;
  if (name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0)
    name.resize(name.size() - 4);
  // A sibling is a plain name in folder; anything that could step elsewhere
  // is refused rather than resolved.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
    return kFileNotFound;

  // Found as every file of the game is: without regard to case.
  struct stat st;
  const std::string dir = ResolvePath(folder.empty() ? "." : folder);
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  const std::string path = ResolvePath(dir + "/" + name);
  if (stat(path.c_str(), &st) != 0) return kFileNotFound;
  if (!S_ISREG(st.st_mode)) return kAccessDenied;
  if (access(path.c_str(), X_OK) != 0) return kAccessDenied;

  // Detached: a session of its own (the program outlives a Ctrl+C at our
  // terminal, as a Windows program would), and a thread of ours that only
  // reaps it, so it never lingers as a zombie. glibc's posix_spawn reports a
  // failed exec as its result.
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return kOutOfMemory;
#ifdef POSIX_SPAWN_SETSID
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#endif
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  const int rc = posix_spawn(&child, path.c_str(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  switch (rc) {
    case 0: break;
    case ENOEXEC: return kBadFormat;
    case EACCES:
    case EPERM: return kAccessDenied;
    case ENOMEM:
    case EAGAIN: return kOutOfMemory;
    default: return kFileNotFound;
  }
  std::thread([child, exited] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (exited) *exited = true;
  }).detach();
  return kOk;
}

bool PlatformIsDeveloperMachine() {
  const char* value = std::getenv("WORMDRIFT_DEVELOPER");
  return value && std::strcmp(value, "1") == 0;
}
