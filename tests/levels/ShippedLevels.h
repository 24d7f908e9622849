// The shipped level sources (data/levels/<Collection>/*.lvl), as the level
// tests take them: collections by name, levels in the order the compiler
// takes them, each a named case.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace shipped {

namespace fs = std::filesystem;

inline const fs::path LevelRoot = fs::path(WD_SOURCE_DIR) / "data" / "levels";

struct TShipped {
  std::string Collection;
  fs::path Source;
  int32_t Index = 0;  // in its collection, from 0
};

// Case names in ctest show the source, not the bytes of the parameter.
inline void PrintTo(const TShipped& s, std::ostream* os) {
  *os << s.Collection << "/" << s.Source.filename().string();
}

inline std::vector<TShipped> ShippedLevels() {
  std::vector<TShipped> all;
  std::vector<fs::path> folders;
  for (const fs::directory_entry& d : fs::directory_iterator(LevelRoot))
    if (d.is_directory()) folders.push_back(d.path());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    std::vector<fs::path> sources;
    for (const fs::directory_entry& f : fs::directory_iterator(folder))
      if (f.path().extension() == ".lvl") sources.push_back(f.path());
    std::sort(sources.begin(), sources.end());
    for (size_t i = 0; i < sources.size(); ++i)
      all.push_back({folder.filename().string(), sources[i], int32_t(i)});
  }
  return all;
}

inline std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

inline std::string CaseName(const ::testing::TestParamInfo<TShipped>& info) {
  std::string name = info.param.Collection + "_" + info.param.Source.stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace shipped
