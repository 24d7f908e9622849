// The path resolver against a folder of mixed-case files, the checks built
// on it, and the whole-file reader and replacing writer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Permissions.h"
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
      {"Textures/Menu0Back.tga", "Textures/Menu0Back.tga"},  // already real
      {"fonts\\New.itf", "Fonts/New.itf"},                   // a file about to be made
      {"nothere\\Sub\\x.txt", "nothere/Sub/x.txt"},          // nothing below a missing folder
      {"Dup.txt", "Dup.txt"},                                // exact match first
      {"DUP.txt", "DUP.txt"},
      {"dup.TXT", "DUP.txt"},                   // else the first name in order
      {"textures\\", "Textures/"},              // trailing separator kept
      {"textures\\\\cells", "Textures/Cells"},  // doubled separator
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
      {"textures\\menu0back.tga", true, false}, {"TEXTURES", false, true},
      {"textures\\cells\\", false, true},       {"Textures\\Missing.tga", false, false},
      {"Missing\\Menu0Back.tga", false, false}, {"", false, false},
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

// ---------------------------------------------------------------------------
// [SECTION] Whole files

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The names in a folder, so a test sees any temporary file left behind.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FilesTest, ReplacingWritesTheWholeFileAndLeavesNothingBeside) {
  WriteFileReplacing("savedDATA\\Game.dat", std::string("first"), "Test");
  EXPECT_EQ(Contents(Root / "SavedData" / "Game.dat"), "first");
  fs::permissions(Root / "SavedData" / "Game.dat", fs::perms::owner_read | fs::perms::owner_write);
  WriteFileReplacing("SavedData\\game.DAT", std::string("second, longer"), "Test");
  EXPECT_EQ(Contents(Root / "SavedData" / "Game.dat"), "second, longer");
  EXPECT_EQ(fs::status(Root / "SavedData" / "Game.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write)
      << "a replaced file keeps its permission bits";
  WriteFileReplacing("SavedData\\Empty.dat", std::string(), "Test");
  EXPECT_EQ(fs::file_size(Root / "SavedData" / "Empty.dat"), 0u);
  EXPECT_EQ(Names(Root / "SavedData"), (std::vector<std::string>{"Empty.dat", "Game.dat"}));
}

TEST_F(FilesTest, AFailedReplacementKeepsTheOldFileAndSaysWhoWhatAndWhy) {
  const std::string old(3000, 'o');
  { std::ofstream(Root / "SavedData" / "Game.dat", std::ios::binary) << old; }
  const std::string fresh(5000, 'n');
  for (int64_t after : {int64_t(0), int64_t(1), int64_t(4096), int64_t(4999)}) {
    SCOPED_TRACE(after);
    FileWriteFaultAfter = after;
    try {
      WriteFileReplacing("SavedData\\Game.dat", fresh, "uGameDat.SaveStore");
      ADD_FAILURE() << "the write should fail";
    } catch (const TFileError& e) {
      EXPECT_EQ(e.Message,
                "uGameDat.SaveStore: cannot write \"SavedData/Game.dat\": writing failed: " +
                    std::string(std::strerror(ENOSPC)));
    }
    FileWriteFaultAfter = -1;
    EXPECT_EQ(Contents(Root / "SavedData" / "Game.dat"), old);
    EXPECT_EQ(Names(Root / "SavedData"), std::vector<std::string>{"Game.dat"});
  }
  // A folder that does not exist.
  EXPECT_THROW(WriteFileReplacing("Missing\\Game.dat", fresh, "Test"), TFileError);
}

class FilesPermissionsTest : public FilesTest {
 protected:
  void SetUp() override {
    if (!PermissionsBind()) GTEST_SKIP() << PermissionsSkip;
    FilesTest::SetUp();
  }
  void TearDown() override {
    if (Root.empty()) return;  // skipped
    fs::permissions(Root / "SavedData", fs::perms::owner_all);
    FilesTest::TearDown();
  }
};

TEST_F(FilesPermissionsTest, AFolderThatRefusesNewFilesKeepsTheOldFileAndSaysWhy) {
  const std::string old(3000, 'o');
  { std::ofstream(Root / "SavedData" / "Game.dat", std::ios::binary) << old; }
  fs::permissions(Root / "SavedData", fs::perms::owner_read | fs::perms::owner_exec);
  try {
    WriteFileReplacing("SavedData\\Game.dat", std::string(5000, 'n'), "Test");
    ADD_FAILURE() << "the write should fail";
  } catch (const TFileError& e) {
    EXPECT_NE(e.Message.find(std::strerror(EACCES)), std::string::npos) << e.Message;
  }
  fs::permissions(Root / "SavedData", fs::perms::owner_all);
  EXPECT_EQ(Contents(Root / "SavedData" / "Game.dat"), old);
  EXPECT_EQ(Names(Root / "SavedData"), std::vector<std::string>{"Game.dat"});
}

TEST_F(FilesTest, ReplacingALinkReplacesTheLinkNotTheFileItNames) {
  // Someone else's file behind a link placed under our file's name stays
  // untouched.
  Touch("Victim.txt");
  fs::create_symlink(Root / "Victim.txt", Root / "SavedData" / "Game.dat");
  WriteFileReplacing("SavedData\\Game.dat", std::string("ours"), "Test");
  EXPECT_EQ(Contents(Root / "Victim.txt"), "x");
  EXPECT_FALSE(fs::is_symlink(Root / "SavedData" / "Game.dat"));
  EXPECT_EQ(Contents(Root / "SavedData" / "Game.dat"), "ours");
}

TEST_F(FilesTest, ReadWholeFileGivesTheBytesOrNamesTheFile) {
  const std::string bytes("a\0b\r\n\xff", 6);
  { std::ofstream(Root / "Fonts" / "Comic16.itf", std::ios::binary) << bytes; }
  const std::vector<uint8_t> read = ReadWholeFile("fonts\\comic16.ITF", "Test");
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
  struct Case {
    const char* Path;
    const char* Message;
  };
  const Case cases[] = {
      // The path in this platform's form, the spelling of what exists.
      {"fonts\\Missing.itf", "uTex.ReadTGA32: \"Fonts/Missing.itf\" cannot be opened"},
      {"Missing\\Comic16.itf", "uTex.ReadTGA32: \"Missing/Comic16.itf\" cannot be opened"},
  };
  for (const Case& c : cases) {
    try {
      ReadWholeFile(c.Path, "uTex.ReadTGA32");
      ADD_FAILURE() << c.Path << " should not be read";
    } catch (const TFileError& e) {
      EXPECT_EQ(e.Message, c.Message);
    }
  }
  EXPECT_THROW(ReadWholeFile("Textures", "Test"), TFileError) << "a folder is no file";
}

TEST_F(FilesTest, PrivateTempFoldersAreNewUnguessableAndOurs) {
  const std::string old = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", Root.c_str(), 1);
  const std::string a = MakePrivateTempFolder("wormdrift-runner");
  const std::string b = MakePrivateTempFolder("wormdrift-runner");
  if (old.empty())
    unsetenv("TMPDIR");
  else
    setenv("TMPDIR", old.c_str(), 1);
  EXPECT_NE(a, b);
  for (const std::string& dir : {a, b}) {
    EXPECT_EQ(dir.rfind((Root / "wormdrift-runner-").string(), 0), 0u) << dir;
    EXPECT_EQ(dir.size(), (Root / "wormdrift-runner-").string().size() + 6) << dir;
    struct stat st;
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
  }
}

}  // namespace
