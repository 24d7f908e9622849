// Files: the resolver from the system's paths (backslashes, any case) to the
// real paths of this file system, the existence checks built on it, and the
// one reader and the one replacing writer of whole files. Depends on libc
// only, so the tools link it too.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

int64_t FileWriteFaultAfter = -1;

namespace {

// The folder to list for the entries below prefix ("" is the current one).
std::string ListingFolder(const std::string& prefix) { return prefix.empty() ? "." : prefix; }

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The spelling of name as it exists in folder: the exact entry when there
// is one, else the first entry equal without regard to case (in the order
// of the listing's sorted names, so the choice does not depend on the file
// system's order), else name unchanged.
std::string MatchComponent(const std::string& prefix, const std::string& name) {
  const std::string exact = prefix + name;
  if (Exists(exact)) return name;
  DIR* dir = opendir(ListingFolder(prefix).c_str());
  if (!dir) return name;
  std::string best;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    const char* candidate = entry->d_name;
    if (strcasecmp(candidate, name.c_str()) != 0) continue;
    if (!found || best.compare(candidate) > 0) best = candidate;
    found = true;
  }
  closedir(dir);
  return found ? best : name;
}

bool StatPath(const std::string& systemPath, struct stat& st) {
  const std::string real = ResolvePath(systemPath);
  if (real.empty()) return false;
  return stat(real.c_str(), &st) == 0;
}

}  // namespace

std::string ResolvePath(const std::string& systemPath) {
  std::string path = systemPath;
  for (char& c : path)
    if (c == '\\') c = '/';

  // Each component in turn, each matched within what the previous ones
  // resolved to. Separators are kept as written (doubled ones collapse).
  std::string result;
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool missing = false;  // once a folder is missing, nothing below it exists
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    const std::string component = path.substr(pos, next - pos);
    if (!component.empty()) {
      if (component == "." || component == ".." || missing) {
        result += component;
      } else {
        const std::string matched = MatchComponent(result, component);
        result += matched;
        if (!Exists(result)) missing = true;
      }
      if (next < path.size()) result += '/';
    }
    pos = next + 1;
  }
  return result;
}

std::string ShownPath(const std::string& systemPath) { return ResolvePath(systemPath); }

bool FileExists(const std::string& systemPath) {
  struct stat st;
  return StatPath(systemPath, st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& systemPath) {
  struct stat st;
  return StatPath(systemPath, st) && S_ISDIR(st.st_mode);
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  std::string dir = buffer.data();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// ---------------------------------------------------------------------------
// [SECTION] Whole files

namespace {

// fd when it is a regular file, now blocking as files are; else closed, -1
// with errno EINVAL.
int KeepRegular(int fd) {
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

// O_NONBLOCK: opening a pipe put in a file's place returns at once (a pipe
// without a writer would hold the open), and fstat then refuses it.
int OpenFileToRead(const std::string& systemPath) {
  return KeepRegular(
      ::open(ResolvePath(systemPath).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

std::FILE* OpenFileStreamToRead(const std::string& systemPath) {
  const int fd = OpenFileToRead(systemPath);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  return file;
}

int OpenFileToAppend(const std::string& systemPath) {
  return KeepRegular(
      ::open(ResolvePath(systemPath).c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
}

std::vector<uint8_t> ReadWholeFile(const std::string& systemPath, const char* who) {
  auto fail = [&](const char* why) {
    throw TFileError{std::string(who) + ": \"" + ShownPath(systemPath) + "\" " + why};
  };
  const int fd = OpenFileToRead(systemPath);
  if (fd < 0) fail(errno == EINVAL ? "is not a file" : "cannot be opened");
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    fail("cannot be read");
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(size_t(st.st_size));
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      fail("cannot be read");
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

namespace {

constexpr char TempMarker[] = ".tmp-";
constexpr size_t TempSuffixLength = 12;

// Twelve letters and digits from the kernel's generator: a name another
// user on the machine cannot guess in advance. "" when there is no
// generator.
std::string RandomSuffix() {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  uint8_t raw[TempSuffixLength];
  size_t got = 0;
  while (got < sizeof raw) {
    const ssize_t n = getrandom(raw + got, sizeof raw - got, 0);
    if (n > 0)
      got += size_t(n);
    else if (errno != EINTR)
      return "";
  }
  std::string suffix;
  for (uint8_t b : raw) suffix += letters[b % (sizeof letters - 1)];
  return suffix;
}

// Writes all bytes to fd, honouring FileWriteFaultAfter; false with errno
// set when the file system refuses.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t chunk = bytes.size() - done;
    if (FileWriteFaultAfter >= 0) {
      if (done >= uint64_t(FileWriteFaultAfter)) {
        errno = ENOSPC;
        return false;
      }
      chunk = std::min<size_t>(chunk, size_t(FileWriteFaultAfter) - done);
    }
    const ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

}  // namespace

void WriteFileReplacing(const std::string& systemPath, std::span<const uint8_t> bytes,
                        const char* who) {
  const std::string real = ResolvePath(systemPath);
  auto fail = [&](const std::string& why) {
    throw TFileError{std::string(who) + ": cannot write \"" + real + "\": " + why};
  };
  const size_t slash = real.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : real.substr(0, slash);
  const std::string name = slash == std::string::npos ? real : real.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") fail("it is not a file name");

  // O_EXCL and O_NOFOLLOW: a name someone else placed, file or link, is
  // never written through; another name is drawn instead.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    const std::string suffix = RandomSuffix();
    if (suffix.empty()) fail("no random temporary name can be drawn");
    temp = (slash == std::string::npos ? std::string() : real.substr(0, slash + 1)) + name +
           TempMarker + suffix;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) fail(std::strerror(errno));
  }
  if (fd < 0) fail("no free temporary name beside it");

  std::string fault;
  auto note = [&](const char* what) {
    if (fault.empty()) fault = std::string(what) + ": " + std::strerror(errno);
  };
  struct stat old;
  if (::stat(real.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(fd, old.st_mode & 07777) != 0)
    note("cannot keep its permissions");
  if (fault.empty() && !WriteAll(fd, bytes)) note("writing failed");
  if (fault.empty() && ::fsync(fd) != 0) note("flushing to disk failed");
  if (::close(fd) != 0) note("closing failed");
  if (fault.empty() && std::rename(temp.c_str(), real.c_str()) != 0)
    note("renaming over it failed");
  if (!fault.empty()) {
    ::unlink(temp.c_str());
    fail(fault);
  }
  // The rename itself reaches the disk with the folder. File systems that
  // cannot flush a folder say EINVAL; there is nothing more to do on them.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    fail(std::string("replaced, but its folder cannot be opened to flush it: ") +
         std::strerror(errno));
  const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
  const int syncError = errno;
  ::close(dir);
  if (!synced)
    fail(std::string("replaced, but flushing its folder failed: ") + std::strerror(syncError));
}

void WriteFileReplacing(const std::string& systemPath, const std::string& bytes, const char* who) {
  WriteFileReplacing(systemPath,
                     std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), who);
}

void RemoveStaleReplacements(const std::string& systemPath) {
  const std::string real = ResolvePath(systemPath);
  const size_t slash = real.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : real.substr(0, slash);
  const std::string prefix =
      (slash == std::string::npos ? real : real.substr(slash + 1)) + TempMarker;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + TempSuffixLength ||
        name.compare(0, prefix.size(), prefix) != 0)
      continue;
    if (std::all_of(name.begin() + long(prefix.size()), name.end(),
                    [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }))
      stale.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : stale) ::unlink((folder + "/" + name).c_str());
}

std::string MakePrivateTempFolder(const std::string& tag) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && base[0] == '/' ? base : "/tmp");
  while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
  pattern += "/" + tag + "-XXXXXX";
  // mkdtemp makes the folder itself, mode 0700, failing on any name that
  // exists (a link included).
  if (!mkdtemp(pattern.data()))
    throw TFileError{"MakePrivateTempFolder: cannot make \"" + pattern +
                     "\": " + std::strerror(errno)};
  return pattern;
}
