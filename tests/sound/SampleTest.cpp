// The generated samples of "\Sound\Wav": every file the sound depot loads is
// there, decodes as 16-bit mono PCM, is short, does not clip, starts and ends
// on silence and is as loud as its role in the game asks (active loudness,
// not peak); a warning is heard over the background, four explosions at
// once do not clip, and the plane's drone loops from its start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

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
  if (!f) {
    why = "missing";
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string b = ss.str();
  if (b.size() < 12 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) {
    why = "not RIFF WAVE";
    return false;
  }
  if (Le(b, 4, 4) + 8 != b.size()) {
    why = "RIFF size does not match the file";
    return false;
  }
  bool fmt = false, data = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const uint32_t size = Le(b, at + 4, 4);
    if (at + 8 + size > b.size()) {
      why = "chunk " + id + " runs past the end";
      return false;
    }
    if (id == "fmt ") {
      w.Format = int(Le(b, at + 8, 2));
      w.Channels = int(Le(b, at + 10, 2));
      w.Rate = int(Le(b, at + 12, 4));
      w.Bits = int(Le(b, at + 22, 2));
      fmt = true;
    } else if (id == "data") {
      w.S.resize(size / 2);
      for (size_t i = 0; i < w.S.size(); ++i) w.S[i] = int16_t(Le(b, at + 8 + 2 * i, 2));
      data = true;
    }
    at += 8 + size + (size & 1);
  }
  if (!fmt || !data) {
    why = "no fmt or data chunk";
    return false;
  }
  return true;
}

// Loudness by role, as active RMS in dBFS (Synth.h's ActiveRmsDb).
struct Role {
  double Min, Max;
};
constexpr Role Background{-28,
                          -22};     // heard a thousand times a level: steps, bites, landings, ticks
constexpr Role Action{-24, -19};    // pushing, pipes, heavy landings, buttons, the plane
constexpr Role Reward{-21, -17};    // a Diamond eaten
constexpr Role Event{-20, -15};     // warnings, the Exit's fanfares, the explosion
constexpr Role Syllable{-15, -11};  // played by the game at 0.15 of the effect volume

struct SampleRow {
  const char* File;
  bool Rate22050;  // played by the game at a fixed frequency tuned to 22050
  Role Loudness;
};

// The files of the sound depot's sample table.
const SampleRow Samples[] = {
    {"Eat4.wav", false, Background},      {"Eat5.wav", false, Background},
    {"Step2.wav", false, Background},     {"Explode.wav", false, Event},
    {"EatDiam.wav", false, Reward},       {"Typing.wav", false, Background},
    {"FallLoud.wav", false, Action},      {"FallDiam.wav", false, Action},
    {"Push3.wav", false, Action},         {"StayEat.wav", false, Background},
    {"Piping.wav", false, Action},        {"Scare4.wav", false, Action},
    {"Exit0.wav", false, Event},          {"Exit1.wav", false, Event},
    {"Bug1.wav", false, Event},           {"ButClick.wav", false, Action},
    {"ButClick2.wav", false, Background}, {"Word0.wav", true, Syllable},
    {"Word1.wav", true, Syllable},        {"Word2.wav", true, Syllable},
    {"Word3.wav", true, Syllable},        {"Cry1.wav", false, Event},
    {"PlaneSound.wav", true, Action},
};

std::string WavPath(const std::string& file) {
  return std::string(WD_GAME_DIR) + "/Sound/Wav/" + file;
}

std::vector<double> Unit(const Wav& w) {
  std::vector<double> out(w.S.size());
  for (size_t i = 0; i < w.S.size(); ++i) out[i] = w.S[i] / 32768.0;
  return out;
}

double LoudnessOf(const std::string& file) {
  Wav w;
  std::string why;
  if (!Decode(WavPath(file), w, why)) return -200.0;
  return synth::ActiveRmsDb(Unit(w), w.Rate);
}

void PrintTo(const SampleRow& r, std::ostream* os) { *os << r.File; }

class SampleTest : public ::testing::TestWithParam<SampleRow> {};

TEST_P(SampleTest, DecodesShortCleanAndNormalised) {
  const SampleRow& row = GetParam();
  Wav w;
  std::string why;
  ASSERT_TRUE(Decode(WavPath(row.File), w, why)) << row.File << ": " << why;
  EXPECT_EQ(w.Format, 1) << "PCM";
  EXPECT_EQ(w.Channels, 1);
  EXPECT_EQ(w.Bits, 16);
  if (row.Rate22050)
    EXPECT_EQ(w.Rate, 22050) << "the game's fixed playback frequency assumes 22050 Hz";
  else
    EXPECT_TRUE(w.Rate == 22050 || w.Rate == 44100) << w.Rate;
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
  EXPECT_GE(peak, 32767 / 10) << "nearly silent (below -20 dBFS)";
  // Levelled by loudness for its role, not by peak.
  const double loudness = synth::ActiveRmsDb(Unit(w), w.Rate);
  EXPECT_GE(loudness, row.Loudness.Min);
  EXPECT_LE(loudness, row.Loudness.Max);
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

TEST(SampleBalance, WarningsAndRewardsStandOutOfWhatSoundsAllTheTime) {
  // The lightning's warning over every background and action sound of play;
  // a Diamond eaten not quieter than a push.
  const double lightning = LoudnessOf("Bug1.wav");
  for (const char* f : {"Eat4.wav", "Eat5.wav", "Step2.wav", "Typing.wav", "StayEat.wav",
                        "Push3.wav", "Piping.wav"})
    EXPECT_GE(lightning, LoudnessOf(f) + 2.0) << f;
  EXPECT_GE(LoudnessOf("EatDiam.wav"), LoudnessOf("Push3.wav") + 1.0);
}

TEST(SampleBalance, FourExplosionsAtOnceDoNotClip) {
  // The depot plays up to four copies of a sample; started in the same step
  // or one step apart at any speed (300 steps per second down to 14), at
  // full effect volume, their sum stays below full scale.
  Wav w;
  std::string why;
  ASSERT_TRUE(Decode(WavPath("Explode.wav"), w, why)) << why;
  for (double apart : {0.0, 1.0 / 300, 1.0 / 98, 1.0 / 56, 1.0 / 14}) {
    const size_t off = size_t(std::lround(apart * w.Rate));
    std::vector<int> sum(w.S.size() + 3 * off, 0);
    for (size_t k = 0; k < 4; ++k)
      for (size_t i = 0; i < w.S.size(); ++i) sum[i + k * off] += w.S[i];
    int peak = 0;
    for (int v : sum) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 32700) << apart << " s apart";
  }
}

TEST(SampleBalance, ThePlanesDroneLoopsFromItsStart) {
  // Restarted every 16 steps while the plane is near: its first fifth of a
  // second repeats seamlessly and holds its level from the first
  // milliseconds (no swell at each restart).
  Wav w;
  std::string why;
  ASSERT_TRUE(Decode(WavPath("PlaneSound.wav"), w, why)) << why;
  const size_t fifth = size_t(w.Rate / 5), settle = size_t(w.Rate / 200);
  ASSERT_GE(w.S.size(), 2 * fifth);
  int worst = 0;
  for (size_t i = settle; i < fifth; ++i)
    worst = std::max(worst, std::abs(w.S[i] - w.S[i + fifth]));
  EXPECT_LE(worst, 330) << "the second fifth of a second differs from the first";
  auto rms = [&](size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += double(w.S[i]) * w.S[i];
    return 10 * std::log10(e / double(to - from) + 1e-9);
  };
  EXPECT_NEAR(rms(settle, fifth / 2), rms(fifth / 2, fifth), 1.5);
}

INSTANTIATE_TEST_SUITE_P(SoundWav, SampleTest, ::testing::ValuesIn(Samples),
                         [](const ::testing::TestParamInfo<SampleRow>& i) {
                           std::string name = i.param.File;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
