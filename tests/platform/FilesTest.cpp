// The path resolver against a folder of mixed-case files, and the checks
// built on it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wd-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Root = pattern;
    fs::create_directories(Root / "Textures" / "Cells");
    fs::create_directories(Root / "Fonts");
    fs::create_directories(Root / "SavedData");
    Touch("Textures/Menu0Back.tga");
    Touch("Textures/Cells/Drop.tga");
    Touch("Fonts/Comic16.itf");
    // Two names equal but for case: the exact one must win.
    Touch("Dup.txt");
    Touch("DUP.txt");
    OldDir = fs::current_path();
    fs::current_path(Root);
  }
  void TearDown() override {
    fs::current_path(OldDir);
    fs::remove_all(Root);
  }
  void Touch(const std::string& relative) { std::ofstream(Root / relative) << "x"; }

  fs::path Root, OldDir;
};

TEST_F(FilesTest, ResolvesEachComponentWithoutRegardToCase) {
  struct Case {
    const char* System;
    const char* Real;
  };
  const Case cases[] = {
      {"textures\\menu0back.TGA", "Textures/Menu0Back.tga"},
      {"TEXTURES\\CELLS\\drop.tga", "Textures/Cells/Drop.tga"},
      {"Textures/Menu0Back.tga", "Textures/Menu0Back.tga"},     // already real
      {"fonts\\New.itf", "Fonts/New.itf"},                       // a file about to be made
      {"nothere\\Sub\\x.txt", "nothere/Sub/x.txt"},              // nothing below a missing folder
      {"Dup.txt", "Dup.txt"},                                    // exact match first
      {"DUP.txt", "DUP.txt"},
      {"dup.TXT", "DUP.txt"},                                    // else the first name in order
      {"textures\\", "Textures/"},                               // trailing separator kept
      {"textures\\\\cells", "Textures/Cells"},                   // doubled separator
      {".\\fonts\\comic16.itf", "./Fonts/Comic16.itf"},
      {"textures\\..\\fonts\\comic16.itf", "Textures/../Fonts/Comic16.itf"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.System), c.Real) << "for " << c.System;
}

TEST_F(FilesTest, AbsolutePathsStayAbsolute) {
  const std::string root = Root.string();
  std::string system = root + "\\savedDATA\\Game.dat";
  EXPECT_EQ(ResolvePath(system), root + "/SavedData/Game.dat");
  // The program folder with a system path appended, as the game writes it.
  EXPECT_EQ(ResolvePath(root + "\\Textures\\Cells\\DROP.TGA"), root + "/Textures/Cells/Drop.tga");
}

TEST_F(FilesTest, ExistenceChecksTellFilesFromFolders) {
  struct Case {
    const char* Path;
    bool File, Directory;
  };
  const Case cases[] = {
      {"textures\\menu0back.tga", true, false},
      {"TEXTURES", false, true},
      {"textures\\cells\\", false, true},
      {"Textures\\Missing.tga", false, false},
      {"Missing\\Menu0Back.tga", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.Path), c.File) << c.Path;
    EXPECT_EQ(DirectoryExists(c.Path), c.Directory) << c.Path;
  }
}

TEST_F(FilesTest, CurrentDirectoryIsTheRealFolderWithoutTrailingSeparator) {
  EXPECT_EQ(CurrentDirectory(), fs::canonical(Root).string());
  fs::current_path("/");
  EXPECT_EQ(CurrentDirectory(), "/");
}

}  // namespace
