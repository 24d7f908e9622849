// Synth: the small synthesiser kit shared by the sound generator and the
// module writer's instruments. Everything is plain double arithmetic in a
// fixed order with our own noise generator, so the same build always writes
// the same bytes. Depends on the standard library only.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace synth {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

// A mono signal at a fixed rate, values nominally in [-1, 1].
struct Buffer {
  int Rate = 44100;
  std::vector<double> S;

  Buffer(int rate, double seconds) : Rate(rate), S(size_t(std::lround(seconds * rate)), 0.0) {}
  size_t Size() const { return S.size(); }
  double Seconds() const { return double(S.size()) / Rate; }
  double T(size_t i) const { return double(i) / Rate; }
};

// Our own noise: a 32-bit LCG read from its upper bits; seeded per sound so
// that changing one sound never changes another.
class Noise {
 public:
  explicit Noise(uint32_t seed) : State(seed * 2654435761u + 12345u) {}
  // Uniform in [-1, 1).
  double Next() {
    State = State * 1664525u + 1013904223u;
    return double(State >> 8) / double(1u << 23) - 1.0;
  }
  // Uniform in [0, 1).
  double Unit() { return 0.5 * (Next() + 1.0); }

 private:
  uint32_t State;
};

// Biquad filters after the well-known audio cookbook formulas.
class Biquad {
 public:
  static Biquad LowPass(double rate, double freq, double q) { return Make(rate, freq, q, 0); }
  static Biquad HighPass(double rate, double freq, double q) { return Make(rate, freq, q, 1); }
  static Biquad BandPass(double rate, double freq, double q) { return Make(rate, freq, q, 2); }

  // Retunes without losing the filter's state (for sweeps).
  void Retune(double rate, double freq, double q) {
    Biquad f = Make(rate, freq, q, Kind);
    B0 = f.B0;
    B1 = f.B1;
    B2 = f.B2;
    A1 = f.A1;
    A2 = f.A2;
  }
  double Run(double x) {
    const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
    X2 = X1;
    X1 = x;
    Y2 = Y1;
    Y1 = y;
    return y;
  }

 private:
  static Biquad Make(double rate, double freq, double q, int kind) {
    freq = std::clamp(freq, 10.0, rate * 0.45);
    const double w = TwoPi * freq / rate, c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Biquad f;
    f.Kind = kind;
    double b0, b1, b2;
    if (kind == 0) {
      b0 = (1 - c) / 2;
      b1 = 1 - c;
      b2 = (1 - c) / 2;
    } else if (kind == 1) {
      b0 = (1 + c) / 2;
      b1 = -(1 + c);
      b2 = (1 + c) / 2;
    } else {
      b0 = a;
      b1 = 0;
      b2 = -a;
    }
    const double a0 = 1 + a;
    f.B0 = b0 / a0;
    f.B1 = b1 / a0;
    f.B2 = b2 / a0;
    f.A1 = -2 * c / a0;
    f.A2 = (1 - a) / a0;
    return f;
  }
  int Kind = 0;
  double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
  double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};

// In-place radix-2 FFT (the size a power of two); inverse unscaled.
inline void Fft(std::vector<std::complex<double>>& a, bool inverse = false) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double ang = (inverse ? 2.0 : -2.0) * Pi / double(len);
    const std::complex<double> wl(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0, 0.0);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

// Short-time spectra: Hann frames of 1024 values, a quarter frame apart,
// the first starting a frame before the signal.
struct ShortTime {
  static constexpr size_t Frame = 1024, Hop = 256;
  static double Window(size_t i) { return 0.5 - 0.5 * std::cos(TwoPi * double(i) / Frame); }
  static std::vector<std::vector<std::complex<double>>> Analyse(const std::vector<double>& x) {
    std::vector<std::vector<std::complex<double>>> frames;
    for (long at = -long(Frame); at < long(x.size()); at += long(Hop)) {
      std::vector<std::complex<double>> f(Frame);
      for (size_t i = 0; i < Frame; ++i) {
        const long j = at + long(i);
        if (j >= 0 && j < long(x.size())) f[i] = x[size_t(j)] * Window(i);
      }
      Fft(f);
      frames.push_back(std::move(f));
    }
    return frames;
  }
  // Overlap-add with the window again, divided by the windows' sum of squares.
  static std::vector<double> Synthesise(std::vector<std::vector<std::complex<double>>> frames,
                                        size_t length) {
    std::vector<double> y(length, 0.0), norm(length, 0.0);
    long at = -long(Frame);
    for (auto& f : frames) {
      Fft(f, true);
      for (size_t i = 0; i < Frame; ++i) {
        const long j = at + long(i);
        if (j < 0 || j >= long(length)) continue;
        y[size_t(j)] += f[i].real() / double(Frame) * Window(i);
        norm[size_t(j)] += Window(i) * Window(i);
      }
      at += long(Hop);
    }
    for (size_t i = 0; i < length; ++i)
      if (norm[i] > 1e-9) y[i] /= norm[i];
    return y;
  }
};

// Re-chooses the phases of part's short-time spectrum, keeping its
// magnitudes (what is heard of a noise), so that fixed + part peaks lower:
// each round clips the sum at 80 % of its peak, takes the phases of the
// clipped part and puts the magnitudes back. Nothing is clipped in the
// result; a noise keeps its colour and its envelope, only its highest
// peaks are gone.
inline void KeepPeaksLow(std::vector<double>& part, const std::vector<double>& fixed, int rounds) {
  const auto target = ShortTime::Analyse(part);
  for (int r = 0; r < rounds; ++r) {
    double peak = 0;
    for (size_t i = 0; i < part.size(); ++i) peak = std::max(peak, std::abs(part[i] + fixed[i]));
    const double limit = 0.7 * peak;
    std::vector<double> clipped(part.size());
    for (size_t i = 0; i < part.size(); ++i)
      clipped[i] = std::clamp(part[i] + fixed[i], -limit, limit) - fixed[i];
    auto frames = ShortTime::Analyse(clipped);
    for (size_t k = 0; k < frames.size(); ++k)
      for (size_t j = 0; j < ShortTime::Frame; ++j) {
        const double want = std::abs(target[k][j]), have = std::abs(frames[k][j]);
        frames[k][j] = have > 1e-12 ? frames[k][j] * (want / have) : std::complex<double>(want, 0);
      }
    part = ShortTime::Synthesise(std::move(frames), part.size());
  }
}

// Envelope shapes, t in seconds.
inline double ExpDecay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }
// Attack ramp (raised cosine) then exponential decay.
inline double Hit(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return 0.5 - 0.5 * std::cos(Pi * t / attack);
  return std::exp(-(t - attack) / tau);
}
// 0 outside [start, end]; raised-cosine rise and fall inside.
inline double Window(double t, double start, double end, double rise, double fall) {
  if (t <= start || t >= end) return 0;
  double g = 1;
  if (t < start + rise) g *= 0.5 - 0.5 * std::cos(Pi * (t - start) / rise);
  if (t > end - fall) g *= 0.5 - 0.5 * std::cos(Pi * (end - t) / fall);
  return g;
}

// Soft saturation that keeps small signals linear.
inline double Soft(double x) { return std::tanh(x); }

// Removes the mean so that the fades end on silence.
inline void RemoveDC(Buffer& b) {
  if (b.S.empty()) return;
  double sum = 0;
  for (double v : b.S) sum += v;
  const double mean = sum / double(b.S.size());
  for (double& v : b.S) v -= mean;
}

// Raised-cosine fades so that no sample starts or ends with a step.
inline void Fade(Buffer& b, double inSeconds, double outSeconds) {
  const size_t n = b.Size();
  const size_t fi = std::min(n, size_t(inSeconds * b.Rate) + 1);
  const size_t fo = std::min(n, size_t(outSeconds * b.Rate) + 1);
  for (size_t i = 0; i < fi; ++i) b.S[i] *= 0.5 - 0.5 * std::cos(Pi * double(i) / double(fi));
  for (size_t i = 0; i < fo; ++i)
    b.S[n - 1 - i] *= 0.5 - 0.5 * std::cos(Pi * double(i) / double(fo));
}

inline double Peak(const Buffer& b) {
  double p = 0;
  for (double v : b.S) p = std::max(p, std::abs(v));
  return p;
}

// Scales to the given peak (linear, below 1).
inline void Normalise(Buffer& b, double peak) {
  const double p = Peak(b);
  if (p <= 0) return;
  const double g = peak / p;
  for (double& v : b.S) v *= g;
}

inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Active loudness: the RMS, in dB of full scale, over the 10 ms windows that
// are no more than 20 dB below the loudest window, so that neither a long
// quiet tail nor a single spike sets a sound's level. Values are in [-1, 1].
inline double ActiveRmsDb(const std::vector<double>& s, int rate) {
  const size_t win = size_t(std::max(1, rate / 100));
  std::vector<double> energy;
  for (size_t at = 0; at + win <= s.size(); at += win) {
    double e = 0;
    for (size_t i = at; i < at + win; ++i) e += s[i] * s[i];
    energy.push_back(e / double(win));
  }
  if (energy.empty()) return -200.0;
  const double loudest = *std::max_element(energy.begin(), energy.end());
  double sum = 0;
  size_t used = 0;
  for (double e : energy)
    if (e >= loudest * 0.01) sum += e, ++used;
  return sum > 0 ? 10.0 * std::log10(sum / double(used)) : -200.0;
}

// Scales to the given active loudness (see ActiveRmsDb).
inline void NormaliseLoudness(Buffer& b, double activeRmsDb) {
  const double now = ActiveRmsDb(b.S, b.Rate);
  if (now <= -200.0) return;
  const double g = DbToGain(activeRmsDb - now);
  for (double& v : b.S) v *= g;
}

// 16-bit values, rounded, saturated (normalising keeps them in range).
inline std::vector<int16_t> ToPcm16(const Buffer& b) {
  std::vector<int16_t> out(b.Size());
  for (size_t i = 0; i < b.Size(); ++i) {
    const double v = std::clamp(std::round(b.S[i] * 32767.0), -32767.0, 32767.0);
    out[i] = int16_t(v);
  }
  return out;
}

inline void PutLE(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// A canonical 44-byte-header RIFF WAVE file: PCM, 16 bits, mono.
inline std::string WavBytes(const std::vector<int16_t>& pcm, int rate) {
  std::string s;
  const uint32_t data = uint32_t(pcm.size() * 2);
  s += "RIFF";
  PutLE(s, 36 + data, 4);
  s += "WAVE";
  s += "fmt ";
  PutLE(s, 16, 4);
  PutLE(s, 1, 2);
  PutLE(s, 1, 2);
  PutLE(s, uint32_t(rate), 4);
  PutLE(s, uint32_t(rate) * 2, 4);
  PutLE(s, 2, 2);
  PutLE(s, 16, 2);
  s += "data";
  PutLE(s, data, 4);
  for (int16_t v : pcm) PutLE(s, uint16_t(v), 2);
  return s;
}

// Replaces the whole file or reports false (with the reason on standard
// error); the caller names the file.
inline bool WriteFile(const std::string& path, const std::string& bytes) {
  try {
    WriteFileReplacing(path, bytes, "soundgen");
  } catch (const TFileError& e) {
    std::fprintf(stderr, "%s\n", e.Message.c_str());
    return false;
  }
  return true;
}

// Equal temperament, A4 = 440 Hz; midi 60 is C4.
inline double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

}  // namespace synth
