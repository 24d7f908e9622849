// The mode table and the back-buffer format probe.
#include <gtest/gtest.h>

#include "config/FakeAdapter.h"
#include "options/uCaps7.h"

namespace {

std::string Table(const TDisplayData& d) {
  std::string s;
  for (const TModeEntry& m : d.Modes) {
    s += std::to_string(m.Width) + "x" + std::to_string(m.Height) + ":";
    for (const TDepthEntry& e : m.Depths) {
      s += " " + std::to_string(e.Bits) + "[";
      for (int32_t r : e.Rates) s += std::to_string(r) + (r == e.Rates.back() ? "" : ",");
      s += "]";
    }
    s += "; ";
  }
  return s;
}

struct TTableCase {
  const char* Name;
  std::vector<D3DDISPLAYMODE> Modes;
  uint64_t Memory;
  const char* Want;
};

TEST(DisplayData, ModeTable) {
  const uint64_t big = 64u << 20, small = 2u << 20;
  const TTableCase cases[] = {
      {"depths merge, rates per depth",
       {{1024, 768, 60, D3DFMT_R5G6B5},
        {1024, 768, 75, D3DFMT_X1R5G5B5},
        {1024, 768, 85, D3DFMT_R5G6B5},
        {1024, 768, 60, D3DFMT_X8R8G8B8},
        {1024, 768, 75, D3DFMT_A8R8G8B8}},
       big,
       "1024x768: 16[60,75,85] 32[60,75]; "},
      {"order kept, not sorted",
       {{800, 600, 75, D3DFMT_X8R8G8B8},
        {640, 480, 60, D3DFMT_X8R8G8B8},
        {800, 600, 60, D3DFMT_X8R8G8B8}},
       big,
       "800x600: 32[75,60]; 640x480: 32[60]; "},
      {"duplicates once",
       {{640, 480, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_X8R8G8B8}},
       big,
       "640x480: 32[60]; "},
      {"too small is left out",
       {{512, 384, 60, D3DFMT_X8R8G8B8},
        {640, 400, 60, D3DFMT_X8R8G8B8},
        {320, 480, 60, D3DFMT_X8R8G8B8}},
       big,
       ""},
      {"a small card stops at 800x600",
       {{1280, 1024, 60, D3DFMT_X8R8G8B8},
        {800, 600, 60, D3DFMT_X8R8G8B8},
        {1024, 600, 60, D3DFMT_X8R8G8B8},
        {800, 768, 60, D3DFMT_X8R8G8B8}},
       small,
       "800x600: 32[60]; "},
      {"no video memory counts as small",
       {{1024, 768, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_X8R8G8B8}},
       0,
       "640x480: 32[60]; "},
  };
  for (const TTableCase& c : cases) {
    TFakeAdapter a;
    a.Modes = c.Modes;
    a.VideoMemory = c.Memory;
    TDisplayData d;
    std::vector<std::string> shown;
    d.ShowMessage = [&](const std::string& t) { shown.push_back(t); };
    ASSERT_TRUE(d.Gather(&a));
    EXPECT_EQ(Table(d), c.Want) << c.Name;
    EXPECT_EQ(shown.size(), c.Memory ? 0u : 1u) << c.Name;
  }
}

TEST(DisplayData, TableLimits) {
  TFakeAdapter a;
  for (uint32_t i = 0; i < 140; ++i) a.AddMode(640 + i, 480, 60, D3DFMT_X8R8G8B8);
  for (uint32_t r = 0; r < 140; ++r) a.AddMode(640, 480, 61 + r, D3DFMT_X8R8G8B8);
  for (int32_t f : {20, 21, 22, 23, 27, 28, 29, 31, 40, 41, 50, 51, 52, 60, 66, 0, 70, 71, 100})
    a.AddMode(641, 480, 60, static_cast<D3DFORMAT>(f));
  TDisplayData d;
  d.ShowMessage = [](const std::string&) {};
  ASSERT_TRUE(d.Gather(&a));
  ASSERT_EQ(d.Modes.size(), 128u);
  EXPECT_EQ(d.Modes.back().Width, 640 + 127);
  EXPECT_EQ(d.Modes[0].Depths[0].Rates.size(), 128u);
  // 32, 24, 16, 8 and the unknown -99: each depth once.
  EXPECT_EQ(d.Modes[1].Depths.size(), 5u);
}

TEST(DisplayData, NoAdapterSaysSoAndFails) {
  TDisplayData d;
  std::vector<std::string> shown;
  d.ShowMessage = [&](const std::string& t) { shown.push_back(t); };
  EXPECT_FALSE(d.Gather(nullptr));
  EXPECT_EQ(shown, std::vector<std::string>{"The application will now exit"});
}

class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    D.ShowMessage = [this](const std::string& t) { Shown.push_back(t); };
    A.Desktop.Format = D3DFMT_X8R8G8B8;
  }
  std::vector<TFakeAdapter::TTypeCheck> Probe(int32_t depth, bool windowed, int32_t& format) {
    D.Gather(&A);
    A.TypeChecks.clear();
    D.ProbeFormat(depth, windowed, format);
    return A.TypeChecks;
  }
  TFakeAdapter A;
  TDisplayData D;
  std::vector<std::string> Shown;
};

TEST_F(ProbeTest, ThirtyTwoBitsTriesEveryCandidateInOrder) {
  int32_t format = 99;
  const auto checks = Probe(32, false, format);
  const D3DFORMAT order[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5,  D3DFMT_X1R5G5B5,
                             D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4};
  ASSERT_EQ(checks.size(), 7u);
  for (size_t i = 0; i < 7; ++i)
    EXPECT_EQ(checks[i], (TFakeAdapter::TTypeCheck{order[i], order[i], 0})) << i;
  EXPECT_EQ(format, 0);  // none accepted
}

TEST_F(ProbeTest, SixteenBitsStartsAtR5G6B5AndStopsAtTheFirstAccepted) {
  A.Accept(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0);
  A.Accept(D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, 0);
  int32_t format = 0;
  const auto checks = Probe(16, false, format);
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0].Back, D3DFMT_R5G6B5);
  EXPECT_EQ(format, D3DFMT_X1R5G5B5);
}

TEST_F(ProbeTest, ThirtyTwoBitsFallsIntoSixteen) {
  A.Accept(D3DFMT_R5G6B5, D3DFMT_R5G6B5, 0);
  int32_t format = 0;
  Probe(32, false, format);
  EXPECT_EQ(format, D3DFMT_R5G6B5);
}

TEST_F(ProbeTest, WindowedChecksAgainstTheDesktopFormat) {
  A.Accept(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, 1);
  int32_t format = 0;
  const auto checks = Probe(32, true, format);
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0], (TFakeAdapter::TTypeCheck{D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 1}));
  EXPECT_EQ(checks[1], (TFakeAdapter::TTypeCheck{D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, 1}));
  EXPECT_EQ(format, D3DFMT_A8R8G8B8);
}

TEST_F(ProbeTest, OtherDepthsAreRefusedAndKeepTheFormat) {
  for (int32_t depth : {24, 8, 0, -99}) {
    int32_t format = 77;
    const auto checks = Probe(depth, false, format);
    EXPECT_TRUE(checks.empty());
    EXPECT_EQ(format, 77);
  }
  EXPECT_EQ(Shown, std::vector<std::string>(4, "Format pixel depth is not equal 16 or 32"));
}

}  // namespace
