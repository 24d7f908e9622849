// A private program folder for one test: ProgramDir points at a fresh
// temporary folder (so the error log and saved files land there) for the
// object's life; then ProgramDir is restored and the folder removed.
// Reports go to standard error, never to a message window.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/uT.h"

class TTempProgramDir {
 public:
  explicit TTempProgramDir(const std::string& tag) : Saved_(ProgramDir) {
    setenv("WORMDRIFT_MESSAGES", "stderr", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a folder from " << pattern;
    Path_ = pattern;
    ProgramDir = Path_.string();
  }
  ~TTempProgramDir() {
    ProgramDir = Saved_;
    std::error_code ec;
    std::filesystem::remove_all(Path_, ec);
  }
  TTempProgramDir(const TTempProgramDir&) = delete;
  TTempProgramDir& operator=(const TTempProgramDir&) = delete;

  const std::filesystem::path& Path() const { return Path_; }

 private:
  std::string Saved_;
  std::filesystem::path Path_;
};
