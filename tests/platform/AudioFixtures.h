// Small audio files made in the test: WAV bytes of any layout and a
// four-channel ProTracker module, plus the energy of a rendered mix.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace audiotest {

inline void Put16(std::string& out, uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// value(frame, channel) in -1..1.
using TWave = std::function<double(size_t frame, int channel)>;

inline std::string WavPcm(uint32_t rate, int channels, int bits, size_t frames, const TWave& value,
                          uint16_t tag = 1) {
  std::string data;
  for (size_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      const double v = value(f, c);
      if (bits == 8) {
        data += char(uint8_t(std::lround(128 + 127 * v)));
      } else {
        Put16(data, uint16_t(int16_t(std::lround(32767 * v))));
      }
    }
  }
  std::string fmt;
  Put16(fmt, tag);
  Put16(fmt, uint32_t(channels));
  Put32(fmt, rate);
  Put32(fmt, rate * uint32_t(channels * bits / 8));
  Put16(fmt, uint32_t(channels * bits / 8));
  Put16(fmt, uint32_t(bits));
  std::string body = "WAVE";
  body += "fmt ";
  Put32(body, uint32_t(fmt.size()));
  body += fmt;
  body += "data";
  Put32(body, uint32_t(data.size()));
  body += data;
  std::string file = "RIFF";
  Put32(file, uint32_t(body.size()));
  return file + body;
}

inline TWave Constant(double v) {
  return [v](size_t, int) { return v; };
}
inline TWave Sine(double cyclesPerFrame, double amplitude = 0.8) {
  return [=](size_t f, int) { return amplitude * std::sin(2 * M_PI * cyclesPerFrame * double(f)); };
}

// A ProTracker module ("M.K.", 4 channels, one pattern of 64 rows): sample 1
// is a square wave of sampleBytes bytes, not looped; the note (C-3) sounds
// on row 0 of channel 0 only, so the tune is heard at its start and is
// silent afterwards until it loops.
inline std::string ModWithOneNote(size_t sampleBytes = 2000) {
  std::string mod(20, '\0');
  mod.replace(0, 4, "test");
  for (int s = 0; s < 31; ++s) {
    std::string header(30, '\0');
    if (s == 0) {
      const uint32_t words = uint32_t(sampleBytes / 2);
      header[22] = char(words >> 8);
      header[23] = char(words & 0xFF);
      header[24] = 0;   // finetune
      header[25] = 64;  // volume
      header[26] = 0;
      header[27] = 0;  // loop start
      header[28] = 0;
      header[29] = 1;  // loop length 1 word: no loop
    }
    mod += header;
  }
  mod += char(1);    // song length
  mod += char(127);  // restart byte
  std::string orders(128, '\0');
  mod += orders;
  mod += "M.K.";
  std::string pattern(64 * 4 * 4, '\0');
  const uint32_t period = 428;  // C-3
  pattern[0] = char(((1 & 0xF0)) | ((period >> 8) & 0x0F));
  pattern[1] = char(period & 0xFF);
  pattern[2] = char((1 & 0x0F) << 4);
  pattern[3] = 0;
  mod += pattern;
  for (size_t i = 0; i < sampleBytes; ++i) mod += char((i / 16) % 2 ? 100 : -100);
  return mod;
}

struct TEnergy {
  double Left = 0;
  double Right = 0;
  double Total() const { return Left + Right; }
};
inline TEnergy Energy(const std::vector<float>& stereo, size_t from = 0, size_t to = SIZE_MAX) {
  TEnergy e;
  const size_t frames = stereo.size() / 2;
  for (size_t f = from; f < frames && f < to; ++f) {
    e.Left += double(stereo[2 * f]) * stereo[2 * f];
    e.Right += double(stereo[2 * f + 1]) * stereo[2 * f + 1];
  }
  return e;
}

}  // namespace audiotest
