// The proofs file beside a collection: its name, a round trip of levels
// with and without proofs, each refusal of a damaged file (which leaves
// the caller's proofs as they were), and a collection without proofs.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempProgramDir.h"
#include "game/uLevels.h"
#include "game/uProofs.h"

namespace {

using TBytes = std::vector<uint8_t>;

TProofs Sample() {
  TProofs p;
  p.Levels.resize(3);
  p.Levels[0].WinStep = 40;
  p.Levels[0].Changes = {{1, 1, 205}, {1, 1, 57}, {18, 0, 205}, {40, 0, 57}};
  // Level 1 has none; level 2 is won with no key at all.
  p.Levels[2].WinStep = 7;
  return p;
}

void PutInt32(TBytes& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

TEST(Proofs, NamedBesideTheirCollection) {
  EXPECT_EQ(ProofsPathOf("\\Collections\\Main.cln"), "\\Collections\\Main.proofs");
  EXPECT_EQ(ProofsPathOf("/x/Tutorial.CLN"), "/x/Tutorial.proofs");
  EXPECT_EQ(ProofsPathOf("Own"), "Own.proofs");
}

TEST(Proofs, LevelsComeBackAsWritten) {
  const TProofs sample = Sample();
  const TBytes image = EncodeProofs(sample);
  ASSERT_EQ(image.size(), ProofsHeaderSize + 3 * 8 + 4 * sizeof(TKeyChange));
  TProofs read;
  ASSERT_EQ(DecodeProofs(image, read), "");
  ASSERT_EQ(read.Levels.size(), 3u);
  EXPECT_EQ(read.Levels[0].WinStep, 40);
  ASSERT_EQ(read.Levels[0].Changes.size(), 4u);
  EXPECT_EQ(std::memcmp(read.Levels[0].Changes.data(), sample.Levels[0].Changes.data(),
                        4 * sizeof(TKeyChange)),
            0);
  EXPECT_NE(read.Of(0), nullptr);
  EXPECT_EQ(read.Of(1), nullptr) << "a level without a proof";
  EXPECT_NE(read.Of(2), nullptr);
  EXPECT_EQ(read.Of(3), nullptr) << "past the collection's end";
  EXPECT_EQ(read.Of(-1), nullptr);
}

TEST(Proofs, DamagedFilesAreRefusedAndChangeNothing) {
  const TBytes good = EncodeProofs(Sample());
  // Offsets: the header, then level 0 (step 16, count 20, changes from 24).
  const struct {
    const char* Name;
    std::function<void(TBytes&)> Damage;
  } cases[] = {
      {"shorter than its header", [](TBytes& b) { b.resize(10); }},
      {"another format", [](TBytes& b) { b[0] = 'X'; }},
      {"another version", [](TBytes& b) { PutInt32(b, 8, 2); }},
      {"a negative level count", [](TBytes& b) { PutInt32(b, 12, -1); }},
      {"more levels than a collection holds", [](TBytes& b) { PutInt32(b, 12, MaxLevels + 1); }},
      {"cut inside a level", [](TBytes& b) { b.resize(b.size() - 3); }},
      {"bytes after the last level", [](TBytes& b) { b.push_back(0); }},
      {"a negative win step", [](TBytes& b) { PutInt32(b, 16, -5); }},
      {"more changes than a log holds", [](TBytes& b) { PutInt32(b, 20, KeyLogLimit + 1); }},
      {"changes without a proof", [](TBytes& b) { PutInt32(b, 16, 0); }},
      {"a change after the win", [](TBytes& b) { PutInt32(b, 16, 39); }},
      {"changes out of order", [](TBytes& b) { PutInt32(b, 24 + 6, 30); }},
      {"a change at step 0", [](TBytes& b) { PutInt32(b, 24, 0); }},
      {"a state other than up or down", [](TBytes& b) { b[24 + 4] = 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TBytes bad = good;
    c.Damage(bad);
    TProofs kept = Sample();
    kept.Levels.pop_back();
    EXPECT_NE(DecodeProofs(bad, kept), "");
    EXPECT_EQ(kept.Levels.size(), 2u) << "the caller's proofs stay";
  }
}

TEST(Proofs, ACollectionWithoutProofsHasNoneAndADamagedFileSaysWhere) {
  TTempProgramDir dir("wd-proofs");
  const std::string collection = (dir.Path() / "Own.cln").string();
  TProofs proofs = Sample();
  EXPECT_EQ(ReadCollectionProofs(collection, proofs), "");
  EXPECT_TRUE(proofs.Levels.empty());

  std::ofstream(dir.Path() / "Own.proofs", std::ios::binary) << "WDPROOFS too short";
  const std::string fault = ReadCollectionProofs(collection, proofs);
  EXPECT_NE(fault.find("Own.proofs"), std::string::npos) << fault;
  EXPECT_TRUE(proofs.Levels.empty());

  const TBytes image = EncodeProofs(Sample());
  std::ofstream(dir.Path() / "Own.proofs", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  EXPECT_EQ(ReadCollectionProofs(collection, proofs), "");
  EXPECT_EQ(proofs.Levels.size(), 3u);
}

}  // namespace
