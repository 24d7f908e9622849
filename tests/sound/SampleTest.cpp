// The generated samples of "\Sound\Wav": every file the sound depot loads is
// there, decodes as 16-bit mono PCM, is short, uses the range without
// clipping and starts and ends on silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Wav {
  int Channels = 0, Rate = 0, Bits = 0, Format = 0;
  std::vector<int16_t> S;
};

uint32_t Le(const std::string& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint32_t(uint8_t(b[at + size_t(i)])) << (8 * i);
  return v;
}

// A RIFF reader walking the chunks, as a mixer that decodes the file must.
bool Decode(const std::string& path, Wav& w, std::string& why) {
  std::ifstream f(path, std::ios::binary);
  if (!f) { why = "missing"; return false; }
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string b = ss.str();
  if (b.size() < 12 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) { why = "not RIFF WAVE"; return false; }
  if (Le(b, 4, 4) + 8 != b.size()) { why = "RIFF size does not match the file"; return false; }
  bool fmt = false, data = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const uint32_t size = Le(b, at + 4, 4);
    if (at + 8 + size > b.size()) { why = "chunk " + id + " runs past the end"; return false; }
    if (id == "fmt ") {
      w.Format = int(Le(b, at + 8, 2)); w.Channels = int(Le(b, at + 10, 2));
      w.Rate = int(Le(b, at + 12, 4)); w.Bits = int(Le(b, at + 22, 2));
      fmt = true;
    } else if (id == "data") {
      w.S.resize(size / 2);
      for (size_t i = 0; i < w.S.size(); ++i) w.S[i] = int16_t(Le(b, at + 8 + 2 * i, 2));
      data = true;
    }
    at += 8 + size + (size & 1);
  }
  if (!fmt || !data) { why = "no fmt or data chunk"; return false; }
  return true;
}

struct SampleRow {
  const char* File;
  bool Rate22050;  // played by the game at a fixed frequency tuned to 22050
};

// The files of the sound depot's sample table.
const SampleRow Samples[] = {
    {"Eat4.wav", false},  {"Eat5.wav", false},     {"Step2.wav", false},     {"Explode.wav", false},
    {"EatDiam.wav", false}, {"Typing.wav", false}, {"FallLoud.wav", false},  {"FallDiam.wav", false},
    {"Push3.wav", false}, {"StayEat.wav", false},  {"Piping.wav", false},    {"Scare4.wav", false},
    {"Exit0.wav", false}, {"Exit1.wav", false},    {"Bug1.wav", false},      {"ButClick.wav", false},
    {"ButClick2.wav", false}, {"Word0.wav", true}, {"Word1.wav", true},      {"Word2.wav", true},
    {"Word3.wav", true},  {"Cry1.wav", false},     {"PlaneSound.wav", true},
};

void PrintTo(const SampleRow& r, std::ostream* os) { *os << r.File; }

class SampleTest : public ::testing::TestWithParam<SampleRow> {};

TEST_P(SampleTest, DecodesShortCleanAndNormalised) {
  const SampleRow& row = GetParam();
  Wav w;
  std::string why;
  ASSERT_TRUE(Decode(std::string(WD_GAME_DIR) + "/Sound/Wav/" + row.File, w, why)) << row.File << ": " << why;
  EXPECT_EQ(w.Format, 1) << "PCM";
  EXPECT_EQ(w.Channels, 1);
  EXPECT_EQ(w.Bits, 16);
  if (row.Rate22050) EXPECT_EQ(w.Rate, 22050) << "the game's fixed playback frequency assumes 22050 Hz";
  else EXPECT_TRUE(w.Rate == 22050 || w.Rate == 44100) << w.Rate;
  ASSERT_GT(w.Rate, 0);

  const double seconds = double(w.S.size()) / w.Rate;
  EXPECT_GE(seconds, 0.02);
  EXPECT_LE(seconds, 2.0) << "samples are short";

  int peak = 0, atTop = 0;
  double sum = 0;
  for (int16_t v : w.S) {
    peak = std::max(peak, std::abs(int(v)));
    if (std::abs(int(v)) >= 32700) ++atTop;
    sum += v;
  }
  EXPECT_EQ(atTop, 0) << "clipped";
  EXPECT_LE(peak, 32400) << "no headroom";
  EXPECT_GE(peak, 32767 / 4) << "not normalised (below -12 dBFS)";
  EXPECT_LT(std::abs(sum / double(w.S.size())), 100.0) << "DC offset";

  // Silence at both ends, reached without a step: the mixer starts and cuts
  // samples at any time, and a step there is a click.
  ASSERT_GE(w.S.size(), 4u);
  const size_t n = w.S.size();
  EXPECT_LE(std::abs(int(w.S[0])), 64);
  EXPECT_LE(std::abs(int(w.S[n - 1])), 64);
  EXPECT_LE(std::abs(w.S[1] - w.S[0]), 800);
  EXPECT_LE(std::abs(w.S[n - 1] - w.S[n - 2]), 800);
}

INSTANTIATE_TEST_SUITE_P(SoundWav, SampleTest, ::testing::ValuesIn(Samples),
                         [](const ::testing::TestParamInfo<SampleRow>& i) {
                           std::string name = i.param.File;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
