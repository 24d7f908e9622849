// wd_modrender: renders a tracker module through libopenmpt to a 16-bit
// stereo WAV at 44100 Hz (one pass, no repeat) and prints its channel count
// and duration; for measuring the game's music with sox.
//
// Usage: wd_modrender MODULE OUTPUT.wav
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <libopenmpt/libopenmpt.hpp>
#include <string>
#include <vector>

namespace {
void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wd_modrender MODULE OUTPUT.wav\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "wd_modrender: cannot read \"%s\"\n", argv[1]);
    return 1;
  }
  try {
    openmpt::module mod(in);
    mod.set_repeat_count(0);
    constexpr int rate = 44100;
    // Float output, rounded here: libopenmpt's own 16-bit output is dithered
    // and would differ from run to run.
    std::vector<int16_t> all;
    std::vector<float> buf(2 * 4096);
    for (;;) {
      const size_t n = mod.read_interleaved_stereo(rate, 4096, buf.data());
      if (n == 0) break;
      for (size_t i = 0; i < 2 * n; ++i)
        all.push_back(int16_t(std::lround(std::clamp(buf[i], -1.0f, 1.0f) * 32767.0f)));
    }
    std::string s;
    const uint32_t data = uint32_t(all.size() * 2);
    s += "RIFF";
    Put(s, 36 + data, 4);
    s += "WAVEfmt ";
    Put(s, 16, 4);
    Put(s, 1, 2);
    Put(s, 2, 2);
    Put(s, rate, 4);
    Put(s, rate * 4, 4);
    Put(s, 4, 2);
    Put(s, 16, 2);
    s += "data";
    Put(s, data, 4);
    for (int16_t v : all) Put(s, uint16_t(v), 2);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(s.data(), std::streamsize(s.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "wd_modrender: cannot write \"%s\"\n", argv[2]);
      return 1;
    }
    std::printf("%s: %d channels, %.2f s, %d patterns, %d orders, title \"%s\"\n", argv[1],
                mod.get_num_channels(), mod.get_duration_seconds(), mod.get_num_patterns(),
                mod.get_num_orders(), mod.get_metadata("title").c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wd_modrender: \"%s\" does not load: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
