// The game's pictures: every file of data/art/pictures.txt is in the game
// folder, a valid 32-bit bottom-up TGA with the footer (or a decodable
// JPEG), of the size its use requires; the generator is deterministic and
// refuses a bad picture list without writing anything.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "../TestFolder.h"

namespace fs = std::filesystem;

namespace {

struct Listed {
  std::string path;  // relative, slashes
  int w, h;
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The picture list, expanded to one row per file.
std::vector<Listed> ReadList() {
  std::vector<Listed> out;
  std::ifstream in(std::string(WD_SOURCE_DIR) + "/data/art/pictures.txt");
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string part;
    while (std::getline(ss, part, '|')) f.push_back(Trim(part));
    if (f.size() < 5) continue;
    int w = 0, h = 0, a = 0, b = 0;
    std::sscanf(f[4].c_str(), "%dx%d", &w, &h);
    bool ranged = f.size() > 5 && std::sscanf(f[5].c_str(), "%d-%d", &a, &b) == 2;
    for (int n = a; n <= b; ++n) {
      std::string p = f[3];
      for (const char* fmt : {"%.2d", "%.3d"})
        if (size_t at = p.find(fmt); at != std::string::npos) {
          char num[8];
          std::snprintf(num, sizeof num, fmt, n);
          p.replace(at, 4, num);
        }
      for (char& c : p)
        if (c == '\\') c = '/';
      out.push_back({p.substr(1), w, h});
      if (!ranged) break;
    }
  }
  return out;
}

std::vector<unsigned char> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {});
}

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> bgra;  // file order: bottom row first
};

// Checks the subset of the format the game reads; empty string when valid.
std::string CheckTGA(const std::vector<unsigned char>& b, Image& img) {
  if (b.size() < 18 + 26) return "too short";
  if (b[0] != 0 || b[1] != 0 || b[2] != 2) return "not an uncompressed true-colour TGA";
  if (b[16] != 32) return "not 32 bits per pixel";
  if (b[17] & 0x20) return "stored top-down";
  img.w = b[12] | b[13] << 8;
  img.h = b[14] | b[15] << 8;
  size_t px = size_t(img.w) * img.h * 4;
  if (b.size() != 18 + px + 26) return "size is not header + pixels + footer";
  static const char sig[] = "TRUEVISION-XFILE.";
  const unsigned char* foot = b.data() + 18 + px;
  for (int i = 0; i < 8; ++i)
    if (foot[i]) return "footer offsets not zero";
  if (std::memcmp(foot + 8, sig, sizeof sig) != 0) return "no TGA 2.0 signature";
  img.bgra.assign(b.begin() + 18, b.begin() + 18 + px);
  return "";
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

bool DecodeJPEG(const std::vector<unsigned char>& b, int& w, int& h, int& comps) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
  };
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, b.data(), b.size());
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  w = cinfo.output_width;
  h = cinfo.output_height;
  comps = cinfo.output_components;
  std::vector<unsigned char> row(size_t(w) * comps);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

int Shell(const std::string& cmd) { return std::system(cmd.c_str()); }

fs::path Game() { return fs::path(WD_GAME_DIR); }

}  // namespace

TEST(ArtFolder, EveryListedPictureIsThereValidAndOfItsSize) {
  std::vector<Listed> list = ReadList();
  ASSERT_GT(list.size(), 200u) << "picture list not read";
  for (const Listed& e : list) {
    SCOPED_TRACE(e.path);
    fs::path p = Game() / e.path;
    ASSERT_TRUE(fs::exists(p)) << "missing";
    std::vector<unsigned char> b = Bytes(p);
    if (p.extension() == ".jpg") {
      int w = 0, h = 0, comps = 0;
      ASSERT_TRUE(DecodeJPEG(b, w, h, comps)) << "not a decodable JPEG";
      EXPECT_EQ(comps, 3);
      EXPECT_EQ(w, e.w);
      EXPECT_EQ(h, e.h);
    } else {
      Image img;
      EXPECT_EQ(CheckTGA(b, img), "");
      EXPECT_EQ(img.w, e.w);
      EXPECT_EQ(img.h, e.h);
    }
  }
}

// What the game's screens need of the pictures, independent of the list:
// exact sizes where the drawing assumes them, least sizes where the screens
// place labels, lists, buttons and boxes on a picture.
TEST(ArtFolder, PicturesMeetWhatTheScreensPlaceOnThem) {
  struct Need {
    const char* path;
    int w, h;
    bool exact;
  };
  static const Need needs[] = {
      {"Textures/Cells/Drop.tga", 64, 64, true},
      {"Textures/Cells/NewCloud_17 copy.tga", 64, 64, true},
      {"Textures/Cells/HardBlock - 10.tga", 64, 64, true},
      {"Textures/Cells/Drop@56.tga", 128, 128, true},  // two 64 x 128 frames
      {"Textures/Dite/Stability - 000.tga", 64, 64, true},
      {"Textures/Dite/EatingHor@12.tga", 128, 128, true},  // two 2 x 1 cell frames
      {"Textures/Dite/MovingVer@23.tga", 128, 128, true},  // two 1 x 2 cell frames
      {"Textures/Dite/LickingVer@3_Exiting@1.tga", 128, 128, true},
      {"Textures/Game/Volumes.tga", 128, 128, false},  // 64 x 16 cells, level 8 at u 64
      {"Textures/Buttons/Scroll 1-2.tga", 21, 44, true},
      {"Textures/Buttons/Menu0_Button.tga", 227, 47, true},
      {"Textures/Buttons/GameButton.tga", 227, 47, true},
      {"Textures/Buttons/Menu2_Button.tga", 105, 49, true},
      {"Textures/Buttons/Menu1_Button.tga", 153, 47, false},
      {"Textures/Game/Panel_Left.tga", 283, 64, false},       // heart centred at x 254
      {"Textures/Game/Panel_Right.tga", 202, 62, false},      // control zones to 110 + 92
      {"Textures/Game/Menu.tga", 247, 230, false},            // buttons x 20, y 183 + 47
      {"Textures/Menu0/Panel.tga", 247, 365, false},          // "Exit" at y 318, 47 high
      {"Textures/Menu1/Panel.tga", 388, 407, false},          // scroll x 367, "Cancel" y 360
      {"Textures/Menu2/Panel.tga", 609, 420, false},          // scroll x 588, buttons y 371
      {"Textures/Menu3/Panel.tga", 387, 455, false},          // buttons y 408, scroll x 366
      {"Textures/Dialog/Panel.tga", 404, 147, false},         // "Cancel" x 250, 154 wide, y 100
      {"Textures/Menu1/Choose player.tga", 314, 184, false},  // lines shown to 155 + 29
      {"Textures/Menu2/List.tga", 543, 254, false},           // 4th column at 55 + 434
      {"Textures/Menu3/Choose collection.tga", 314, 179, false},
      {"Textures/Menu0Back.jpg", 1024, 768, true},
      {"Textures/BackMask.tga", 1024, 768, true},
  };
  for (const Need& n : needs) {
    SCOPED_TRACE(n.path);
    std::vector<unsigned char> b = Bytes(Game() / n.path);
    int w = 0, h = 0, comps = 0;
    if (fs::path(n.path).extension() == ".jpg") {
      ASSERT_TRUE(DecodeJPEG(b, w, h, comps));
    } else {
      Image img;
      ASSERT_EQ(CheckTGA(b, img), "");
      w = img.w;
      h = img.h;
    }
    if (n.exact) {
      EXPECT_EQ(w, n.w);
      EXPECT_EQ(h, n.h);
    } else {
      EXPECT_GE(w, n.w);
      EXPECT_GE(h, n.h);
    }
  }
}

TEST(ArtFolder, ColoursAreStoredWithStraightAlpha) {
  // A white cloud's soft edge must stay white: premultiplied colour would
  // darken every half-transparent pixel to at most its alpha.
  Image img;
  ASSERT_EQ(CheckTGA(Bytes(Game() / "Textures/Cells/NewCloud_01 copy.tga"), img), "");
  int edge = 0, bright = 0, clear = 0;
  for (size_t i = 0; i < img.bgra.size(); i += 4) {
    int a = img.bgra[i + 3];
    if (a == 0) ++clear;
    if (a > 0 && a < 128) {
      ++edge;
      if (std::max({img.bgra[i], img.bgra[i + 1], img.bgra[i + 2]}) > a + 40) ++bright;
    }
  }
  EXPECT_GT(clear, 0) << "cells need transparent parts";
  ASSERT_GT(edge, 0);
  EXPECT_GT(bright, edge / 2);
}

TEST(ArtFolder, SkyCloudsReadAsSceneryNotAsCells) {
  // Behind empty corridors the sky's clouds must not look like diggable
  // Clouds: far fainter than a Cloud cell, nowhere near opaque, tinted.
  auto covered = [](const Image& img, double& alpha, int& maxAlpha, double& blue) {
    double sum = 0, b = 0, r = 0;
    int n = 0;
    maxAlpha = 0;
    for (size_t i = 0; i < img.bgra.size(); i += 4) {
      const int a = img.bgra[i + 3];
      if (a == 0) continue;
      ++n, sum += a, b += img.bgra[i], r += img.bgra[i + 2];
      maxAlpha = std::max(maxAlpha, a);
    }
    alpha = n ? sum / n / 255 : 0;
    blue = n ? (b - r) / n : 0;
  };
  Image sky, cell;
  ASSERT_EQ(CheckTGA(Bytes(Game() / "Textures/Game/SkyCloud.tga"), sky), "");
  ASSERT_EQ(CheckTGA(Bytes(Game() / "Textures/Cells/NewCloud_01 copy.tga"), cell), "");
  double skyAlpha = 0, cellAlpha = 0, skyBlue = 0, cellBlue = 0;
  int skyMax = 0, cellMax = 0;
  covered(sky, skyAlpha, skyMax, skyBlue);
  covered(cell, cellAlpha, cellMax, cellBlue);
  EXPECT_LT(skyAlpha, 0.45);
  EXPECT_LT(skyAlpha, cellAlpha / 2);
  EXPECT_LT(skyMax, 160) << "no opaque core";
  EXPECT_GT(skyBlue, 20) << "tinted with the sky";
}

TEST(ArtFolder, BackMaskCarriesTheMenuBackgroundsAlpha) {
  // The top of the menu background lets the sky plane through; the cloud
  // banks at the bottom are opaque.
  Image img;
  ASSERT_EQ(CheckTGA(Bytes(Game() / "Textures/BackMask.tga"), img), "");
  auto alpha = [&](int x, int yFromTop) {
    return img.bgra[(size_t(img.h - 1 - yFromTop) * img.w + x) * 4 + 3];
  };
  EXPECT_EQ(alpha(512, 300), 0);
  EXPECT_EQ(alpha(512, 760), 255);
  // The menu background's gradient ends at row 626 (81.5 % of the height);
  // nothing lies behind the picture below it, so every pixel there is opaque.
  int holes = 0;
  for (int y = 626; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) holes += alpha(x, y) != 255;
  EXPECT_EQ(holes, 0);
}

TEST(ArtFolder, IceWallsShareOneRimSoAnyTwoMeet) {
  // Levels use the wall codes as free styles, so every frame must meet
  // every other on every side: the outermost two pixels are the same in all.
  std::vector<Image> frames(11);
  for (int n = 0; n < 11; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "Textures/Cells/HardBlock - %.2d.tga", n);
    ASSERT_EQ(CheckTGA(Bytes(Game() / name), frames[size_t(n)]), "") << name;
  }
  const Image& first = frames[0];
  for (int n = 1; n < 11; ++n) {
    int differ = 0;
    for (int y = 0; y < first.h; ++y)
      for (int x = 0; x < first.w; ++x) {
        if (std::min({x, y, first.w - 1 - x, first.h - 1 - y}) > 1) continue;
        size_t i = (size_t(y) * first.w + x) * 4;
        for (int k = 0; k < 4; ++k)
          differ += std::abs(frames[size_t(n)].bgra[i + k] - first.bgra[i + k]) > 2;
      }
    EXPECT_EQ(differ, 0) << "frame " << n;
  }
}

TEST(ArtFolder, AFallsTrailGrowsToTheFullStreak) {
  // Frames 1-6 of a fall are the halves of Drop@12, @34, @56; the trail in
  // the upper cell grows with every frame, and frame 6, drawn for every
  // later cell of a long fall, reaches the top quarter.
  std::vector<int> trail;
  int topQuarter = 0;
  for (const char* name : {"Drop@12.tga", "Drop@34.tga", "Drop@56.tga"}) {
    Image img;
    ASSERT_EQ(CheckTGA(Bytes(Game() / "Textures/Cells" / name), img), "") << name;
    for (int half = 0; half < 2; ++half) {
      int count = 0;
      topQuarter = 0;
      for (int y = 0; y < 64; ++y)  // the upper cell, rows from the top
        for (int x = half * 64; x < half * 64 + 64; ++x) {
          const int a = img.bgra[(size_t(img.h - 1 - y) * img.w + x) * 4 + 3];
          count += a > 24;
          if (y < 16) topQuarter += a > 24;
        }
      trail.push_back(count);
    }
  }
  for (size_t k = 1; k < trail.size(); ++k) EXPECT_GT(trail[k], trail[k - 1]) << "frame " << k + 1;
  EXPECT_GT(topQuarter, 20) << "the last frame's streak stops short";
}

TEST(ArtFolder, DiamondsHaveAHueOfTheirOwn) {
  // The goal of every level stands apart from the blue family of Droplets,
  // Ice Walls and the sky: its mean hue lies at least 60 degrees away.
  auto hue = [](const char* path) {
    Image img;
    EXPECT_EQ(CheckTGA(Bytes(Game() / path), img), "") << path;
    double r = 0, g = 0, b = 0;
    for (size_t i = 0; i + 3 < img.bgra.size(); i += 4)
      if (img.bgra[i + 3] > 200) b += img.bgra[i], g += img.bgra[i + 1], r += img.bgra[i + 2];
    return std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b) * 180 / 3.14159265358979;
  };
  const double diamond = hue("Textures/Cells/Diam - 01 copy.tga");
  for (const char* other : {"Textures/Cells/Drop.tga", "Textures/Cells/HardBlock - 00.tga"}) {
    double d = std::fmod(std::abs(diamond - hue(other)), 360.0);
    EXPECT_GE(std::min(d, 360 - d), 60.0) << other;
  }
}

TEST(ArtFolder, PublisherFileNamesOneLogoAndItsColours) {
  std::ifstream in(Game() / "Wormdrift.ini");
  ASSERT_TRUE(in);
  std::map<std::string, std::string> kv;
  std::string k, v;
  while (in >> k >> v) kv[k] = v;
  EXPECT_EQ(kv["PublisherCount"], "1");
  for (const char* key : {"DeveloperLogoBGColor", "Publisher1LogoBGColor"}) {
    SCOPED_TRACE(key);
    ASSERT_EQ(kv[key].size(), 6u);
    EXPECT_EQ(kv[key].find_first_not_of("0123456789ABCDEF"), std::string::npos);
  }
}

class ArtGenerator : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestFolder("wd_art_test"); }
  void TearDown() override { fs::remove_all(dir_); }
  int Generate(const fs::path& data, const fs::path& out) {
    return Shell(std::string("\"") + WD_ARTGEN + "\" --data \"" + data.string() + "\" --out \"" +
                 out.string() + "\" > \"" + (dir_ / "log.txt").string() + "\" 2>&1");
  }
  std::string Log() {
    std::ifstream in(dir_ / "log.txt");
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  fs::path dir_;
};

TEST_F(ArtGenerator, TwoRunsWriteIdenticalFiles) {
  const fs::path data = fs::path(WD_SOURCE_DIR) / "data/art";
  ASSERT_EQ(Generate(data, dir_ / "a"), 0) << Log();
  ASSERT_EQ(Generate(data, dir_ / "b"), 0) << Log();
  size_t files = 0;
  for (const auto& f : fs::recursive_directory_iterator(dir_ / "a")) {
    if (!f.is_regular_file()) continue;
    ++files;
    fs::path other = dir_ / "b" / fs::relative(f.path(), dir_ / "a");
    EXPECT_EQ(Bytes(f.path()), Bytes(other)) << f.path();
  }
  EXPECT_EQ(files, ReadList().size() + 1);  // and Wormdrift.ini
}

TEST_F(ArtGenerator, BadPictureListsAreRefusedWithTheLine) {
  struct Case {
    const char* line;
    const char* says;
  };
  static const Case cases[] = {
      {"group3 | 1 | bomb | \\Textures\\x.tga | 64by64 |", "bad size"},
      {"group3 | 1 | bomb | \\Textures\\x.tga | 0x64 |", "bad size"},
      {"group3 | 1 | bomb | \\Textures\\x%.2d.tga | 64x64 | 9-2", "bad frame range"},
      {"group3 | 1 | bomb | \\Textures\\x.tga | 64x64 | 1-2", "without %.2d"},
      {"group3 | 1 | bomb | \\..\\..\\etc\\x.tga | 64x64 |", "inside the game folder"},
      {"group3 | 1 | nosuchdrawer | \\Textures\\x.tga | 64x64 |", "no drawer"},
      {"group3 | 1 | bomb", "6 fields"},
  };
  const fs::path src = fs::path(WD_SOURCE_DIR) / "data/art";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fs::path data = dir_ / "data", out = dir_ / "out";
    fs::remove_all(data);
    fs::remove_all(out);
    fs::create_directories(data);
    fs::copy_file(src / "palette.txt", data / "palette.txt");
    std::ofstream(data / "pictures.txt") << "# comment\n" << c.line << "\n";
    EXPECT_NE(Generate(data, out), 0);
    std::string log = Log();
    EXPECT_NE(log.find("pictures.txt:2"), std::string::npos) << log;
    EXPECT_NE(log.find(c.says), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(out / "Wormdrift.ini"));
  }
}

TEST_F(ArtGenerator, BadPaletteIsRefused) {
  fs::path data = dir_ / "data";
  fs::create_directories(data);
  fs::copy_file(fs::path(WD_SOURCE_DIR) / "data/art/pictures.txt", data / "pictures.txt");
  std::ofstream(data / "palette.txt") << "ink 1f30\n";
  EXPECT_NE(Generate(data, dir_ / "out"), 0);
  EXPECT_NE(Log().find("palette.txt:1"), std::string::npos) << Log();
}
