// wd_soundstats: prints the figures of Measure.h for 16-bit PCM WAV files
// (the game's samples, or modules rendered by wd_modrender), one line per
// file, so the sound can be measured before and after a change:
//
//   file rate ch seconds peak rms crest near-peak active >3kHz range
//   spread max-step mean-step self-copy
//
// peak, rms and active (the samples' active loudness of Synth.h) in dBFS,
// crest in dB; near-peak counts the samples within 1 % of the peak; >3kHz
// is the share of the energy above 3 kHz; range, spread, max-step and
// mean-step are the per-second loudness figures of Measure.h; self-copy the share of
// the seconds with a near-copy elsewhere in the file. Stereo is measured as
// its mid (the mean of the channels).
//
// Usage: wd_soundstats [--seconds] FILE.wav...
// --seconds prints, for every second of each file, its loudness and the
// second most like it ("12=40" when second 12 nearly copies second 40).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Measure.h"
#include "tools/soundgen/Synth.h"

namespace {

uint32_t Le(const std::string& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint32_t(uint8_t(b[at + size_t(i)])) << (8 * i);
  return v;
}

struct Wav {
  int Rate = 0, Channels = 0;
  std::vector<double> Mid;
};

bool Read(const char* path, Wav& w) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string b = ss.str();
  if (b.size() < 12 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return false;
  int bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const size_t size = Le(b, at + 4, 4);
    if (at + 8 + size > b.size()) return false;
    if (id == "fmt ") {
      w.Channels = int(Le(b, at + 10, 2));
      w.Rate = int(Le(b, at + 12, 4));
      bits = int(Le(b, at + 22, 2));
    } else if (id == "data" && bits == 16 && w.Channels > 0) {
      const size_t frames = size / 2 / size_t(w.Channels);
      w.Mid.resize(frames);
      for (size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < w.Channels; ++c)
          sum += int16_t(Le(b, at + 8 + 2 * (i * size_t(w.Channels) + size_t(c)), 2)) / 32768.0;
        w.Mid[i] = sum / w.Channels;
      }
      return w.Rate > 0;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool seconds = argc > 1 && std::string(argv[1]) == "--seconds";
  if (argc < 2 + (seconds ? 1 : 0)) {
    std::fprintf(stderr, "usage: wd_soundstats [--seconds] FILE.wav...\n");
    return 2;
  }
  std::printf("%-16s %6s %2s %7s %7s %7s %6s %6s %7s %6s %6s %6s %6s %6s %6s\n", "file", "rate",
              "ch", "seconds", "peak", "rms", "crest", "near", "active", ">3kHz", "range", "spread",
              "maxstp", "meanst", "copy");
  int failed = 0;
  for (int i = seconds ? 2 : 1; i < argc; ++i) {
    Wav w;
    if (!Read(argv[i], w)) {
      std::fprintf(stderr, "wd_soundstats: \"%s\" is not a 16-bit PCM WAV\n", argv[i]);
      failed = 1;
      continue;
    }
    std::string name = argv[i];
    name = name.substr(name.find_last_of('/') + 1);
    const measure::Level l = measure::LevelOf(w.Mid);
    const std::vector<double> perSecond = measure::SecondLoudness(w.Mid, w.Rate);
    const measure::Breathing br = measure::BreathingOf(perSecond);
    std::printf(
        "%-16s %6d %2d %7.2f %7.1f %7.1f %6.1f %6zu %7.1f %5.1f%% %6.1f %6.1f %6.1f %6.1f "
        "%5.0f%%\n",
        name.c_str(), w.Rate, w.Channels, double(w.Mid.size()) / w.Rate, l.PeakDb, l.RmsDb,
        l.CrestDb, l.NearPeak, synth::ActiveRmsDb(w.Mid, w.Rate),
        100.0 * measure::ShareAbove(w.Mid, w.Rate, 3000.0), br.Range, br.Spread, br.MaxStep,
        br.MeanStep, 100.0 * measure::SelfCopyShare(w.Mid, w.Rate));
    if (seconds) {
      for (size_t k = 0; k < perSecond.size(); ++k)
        std::printf("%s%6.1f", k % 15 ? "" : (k ? "\n  " : "  "), perSecond[k]);
      std::printf("\n  copies:");
      const std::vector<measure::Match> near = measure::NearestSeconds(w.Mid, w.Rate);
      for (size_t k = 0; k < near.size(); ++k)
        if (near[k].Cosine > 0.9) std::printf(" %zu=%zu", k, near[k].Other);
      std::printf("\n");
    }
  }
  return failed;
}
