// The rating of a won level as a table, the best rating kept, and the side
// file of the demos watched: marked, asked, forgotten, kept between runs,
// each refusal of a damaged file, and a damaged file reported and kept
// aside byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TempProgramDir.h"
#include "store/uRating.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

TEST(Rating, OfAWinAsTheTableSays) {
  const struct {
    bool Aided;
    int64_t Steps, Proof;
    uint8_t Rating;
  } cases[] = {
      // Without aids: within the proof's steps, within one and a half
      // times them, or slower.
      {false, 500, 1000, RatingGreat},
      {false, 1000, 1000, RatingGreat},
      {false, 1001, 1000, RatingGood},
      {false, 1500, 1000, RatingGood},
      {false, 1501, 1000, RatingNorm},
      {false, 99999, 1000, RatingNorm},
      // Halves count exactly: 1.5 x 7 = 10.5.
      {false, 10, 7, RatingGood},
      {false, 11, 7, RatingNorm},
      // Aided (Rewind, or a Demo watched): always bad, even when fast.
      {true, 500, 1000, RatingBad},
      {true, 1200, 1000, RatingBad},
      {true, 99999, 1000, RatingBad},
      // No proof: no rating, aided or not.
      {false, 500, 0, RatingNone},
      {true, 500, 0, RatingNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WinRating(c.Aided, c.Steps, c.Proof), c.Rating)
        << (c.Aided ? "aided " : "") << c.Steps << " steps against " << c.Proof;
}

TEST(Rating, TheBestALevelEverHadIsKept) {
  TGameDat_LevelRec level;
  const uint8_t wins[] = {RatingNorm, RatingBad, RatingGreat, RatingGood, RatingNone};
  const uint8_t kept[] = {RatingNorm, RatingNorm, RatingGreat, RatingGreat, RatingGreat};
  for (size_t i = 0; i < std::size(wins); ++i) {
    KeepBestRating(level, wins[i]);
    EXPECT_EQ(level.Rating, kept[i]) << "after win " << i;
  }
}

class WatchedDemosTest : public ::testing::Test {
 protected:
  void SetUp() override { Temp = std::make_unique<TTempProgramDir>("wd-rating"); }
  void TearDown() override { Temp.reset(); }
  fs::path File() const { return Temp->Path() / "SavedData" / "Demos.dat"; }
  TBytes Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const TBytes& bytes) const {
    fs::create_directories(File().parent_path());
    std::ofstream(File(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::unique_ptr<TTempProgramDir> Temp;
};

TEST_F(WatchedDemosTest, MarkedPerPlayerCollectionAndLevelUntilThePlayerIsForgotten) {
  EXPECT_FALSE(DemoWatched("Ann", "Tutorial.cln", 3));
  EXPECT_FALSE(fs::exists(File())) << "asking writes nothing";
  ASSERT_TRUE(MarkDemoWatched("Ann", "Tutorial.cln", 3));
  ASSERT_TRUE(MarkDemoWatched("Ann", "Tutorial.cln", 3));
  ASSERT_TRUE(MarkDemoWatched("Bob", "Main.cln", 0));
  EXPECT_TRUE(DemoWatched("Ann", "Tutorial.cln", 3));
  EXPECT_FALSE(DemoWatched("Ann", "Tutorial.cln", 4));
  EXPECT_FALSE(DemoWatched("Ann", "Main.cln", 3));
  EXPECT_FALSE(DemoWatched("ann", "Tutorial.cln", 3)) << "names are case-sensitive";
  EXPECT_TRUE(DemoWatched("Bob", "Main.cln", 0));
  // Once each, on disk.
  EXPECT_EQ(fs::file_size(File()), WatchedDemosHeaderSize + 2 * WatchedDemoSize);
  ForgetWatchedDemos("Ann");
  EXPECT_FALSE(DemoWatched("Ann", "Tutorial.cln", 3));
  EXPECT_TRUE(DemoWatched("Bob", "Main.cln", 0));
  // Names are kept as the store keeps them: the first 12 characters.
  ASSERT_TRUE(MarkDemoWatched("Maximilianusx", "Tutorial.cln", 1));
  EXPECT_TRUE(DemoWatched("Maximilianus", "Tutorial.cln", 1));
}

TEST_F(WatchedDemosTest, DamagedFilesAreRefused) {
  const TBytes good = EncodeWatchedDemos({{"Ann", "Tutorial.cln", 3}, {"Bob", "Main.cln", 9}});
  const struct {
    const char* Name;
    std::function<void(TBytes&)> Damage;
  } cases[] = {
      {"shorter than its header", [](TBytes& b) { b.resize(8); }},
      {"another format", [](TBytes& b) { b[1] = 'X'; }},
      {"another version", [](TBytes& b) { b[4] = 2; }},
      {"a count beyond the file", [](TBytes& b) { b[8] = 3; }},
      {"a negative count", [](TBytes& b) { b[11] = 0x80; }},
      {"bytes after the last demo", [](TBytes& b) { b.push_back(0); }},
      {"a name longer than its field", [](TBytes& b) { b[12] = 13; }},
      {"a collection name longer than its field", [](TBytes& b) { b[12 + 13] = 37; }},
      {"a level outside a collection", [](TBytes& b) { b[12 + 50 + 3] = 0x7F; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TBytes bad = good;
    c.Damage(bad);
    std::vector<TWatchedDemo> kept(1);
    EXPECT_NE(DecodeWatchedDemos(bad, kept), "");
    EXPECT_EQ(kept.size(), 1u);
  }
  std::vector<TWatchedDemo> read;
  ASSERT_EQ(DecodeWatchedDemos(good, read), "");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].Player, "Bob");
  EXPECT_EQ(read[1].Collection, "Main.cln");
  EXPECT_EQ(read[1].Level, 9);
}

TEST_F(WatchedDemosTest, ADamagedFileIsReportedKeptAsideAndStartedAfresh) {
  const TBytes damaged(30, 0x55);
  Write(damaged);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(DemoWatched("Ann", "Tutorial.cln", 3));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Demos.dat.damaged-1"), std::string::npos) << said;
  EXPECT_EQ(Read(File().string() + ".damaged-1"), damaged);
  EXPECT_FALSE(fs::exists(File()));
  ASSERT_TRUE(MarkDemoWatched("Ann", "Tutorial.cln", 3));
  EXPECT_TRUE(DemoWatched("Ann", "Tutorial.cln", 3));
  EXPECT_EQ(Read(File().string() + ".damaged-1"), damaged) << "the kept file stays";
}

}  // namespace
