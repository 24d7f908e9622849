// Files: the resolver from the system's paths (backslashes, any case) to the
// real paths of this file system, and the existence checks built on it.
#include "platform/Files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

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
