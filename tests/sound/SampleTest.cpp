// The generated samples of "\Sound\Wav": every file the sound depot loads is
// there, decodes as 16-bit mono PCM at the one rate of them all, is short,
// does not clip, starts and ends on silence and is as loud as its role in
// the game asks (active loudness, not peak, as heard: the syllables are
// played at 0.15 of the effect volume); a warning is heard over the
// background, the syllables sit among the effects, the explosion is clean
// (no flat top) and four at once do not clip, the scare is more than a bare
// sine, and the plane's drone loops from its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Measure.h"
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
                          -22};   // heard a thousand times a level: steps, bites, landings, ticks
constexpr Role Action{-24, -19};  // pushing, pipes, heavy landings, buttons, the plane
constexpr Role Reward{-21, -17};  // a Diamond eaten
constexpr Role Event{-20, -15};   // warnings, the Exit's fanfares, the explosion

// The game plays the syllables at fixed frequencies from 22000 Hz and the
// plane at 16000 Hz, so every sample has the rate they are tuned to.
constexpr int SampleRate = 22050;
// The syllables are played at 0.15 of the effect volume: heard 16.5 dB
// below their files.
const double SpokenDb = 20.0 * std::log10(0.15);

struct SampleRow {
  const char* File;
  Role Loudness;        // as heard
  double PlayedDb = 0;  // the gain the game plays it at
};

// The files of the sound depot's sample table.
const SampleRow Samples[] = {
    {"Eat4.wav", Background},
    {"Eat5.wav", Background},
    {"Step2.wav", Background},
    {"Explode.wav", Event},
    {"EatDiam.wav", Reward},
    {"Typing.wav", Background},
    {"FallLoud.wav", Action},
    {"FallDiam.wav", Action},
    {"Push3.wav", Action},
    {"StayEat.wav", Background},
    {"Piping.wav", Action},
    {"Scare4.wav", Action},
    {"Exit0.wav", Event},
    {"Exit1.wav", Event},
    {"Bug1.wav", Event},
    {"ButClick.wav", Action},
    {"ButClick2.wav", Background},
    {"Word0.wav", Background, SpokenDb},
    {"Word1.wav", Background, SpokenDb},
    {"Word2.wav", Background, SpokenDb},
    {"Word3.wav", Background, SpokenDb},
    {"Cry1.wav", Event},
    {"PlaneSound.wav", Action},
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
  EXPECT_EQ(w.Rate, SampleRate) << "one rate for all; the game's fixed frequencies assume it";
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
  // Levelled by loudness for its role as heard, not by peak.
  const double loudness = synth::ActiveRmsDb(Unit(w), w.Rate) + row.PlayedDb;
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

TEST(SampleBalance, TheSyllablesAreHeardAmongTheEffects) {
  // As heard, no syllable is quieter than the quietest effect nor louder
  // than the effects' median: a murmur among the bites, not a shout (their
  // files were 16.5 dB too quiet for that once, and 5 to 10 dB above the
  // effects' files).
  std::vector<double> effects;
  for (const SampleRow& row : Samples)
    if (row.PlayedDb == 0) effects.push_back(LoudnessOf(row.File));
  std::sort(effects.begin(), effects.end());
  const double median = effects[effects.size() / 2];
  for (const char* f : {"Word0.wav", "Word1.wav", "Word2.wav", "Word3.wav"}) {
    const double heard = LoudnessOf(f) + SpokenDb;
    EXPECT_GE(heard, effects.front()) << f;
    EXPECT_LE(heard, median) << f;
  }
}

TEST(SampleBalance, TheExplosionIsCleanNotFlatTopped) {
  // A saturated or limited explosion holds thousands of samples at its
  // peak (it had 3934 within 1 %, a crest of 5 dB); a clean one peaks once
  // and stands well above its RMS.
  Wav w;
  std::string why;
  ASSERT_TRUE(Decode(WavPath("Explode.wav"), w, why)) << why;
  const measure::Level l = measure::LevelOf(Unit(w));
  EXPECT_LE(l.NearPeak, 10u) << "samples within 1 % of the peak";
  EXPECT_GE(l.CrestDb, 9.0);
}

TEST(SampleBalance, TheScareIsMoreThanABareSine) {
  // A brassy, muted tone carries its overtones: a sine wobbling from 400 Hz
  // to 900 Hz had 0.3 % of its energy above 1.2 kHz.
  Wav w;
  std::string why;
  ASSERT_TRUE(Decode(WavPath("Scare4.wav"), w, why)) << why;
  EXPECT_GE(measure::ShareAbove(Unit(w), w.Rate, 1200.0), 0.10);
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
