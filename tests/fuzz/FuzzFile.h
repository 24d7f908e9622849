// For the fuzz targets of readers that take a path: each input is written
// to one file in a private folder of the fuzz process (removed at its end),
// and that file's path is returned.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Files.h"

inline std::string FuzzInputFile(const uint8_t* data, size_t size, const std::string& name) {
  static const struct TFolder {
    std::string Path = MakePrivateTempFolder("wd-fuzz");
    ~TFolder() {
      std::error_code ec;
      std::filesystem::remove_all(Path, ec);
    }
  } folder;
  const std::string path = folder.Path + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return path;
}
