// A fresh private folder for one test: made by mkdtemp in the system's
// temporary folder, so its name cannot be guessed, nobody else may enter
// it, and no folder that existed before (or a link placed there) is used.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

inline std::filesystem::path MakeTestFolder(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a test folder from " + pattern);
  return pattern;
}
