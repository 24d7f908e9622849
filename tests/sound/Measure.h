// Measure: the figures the sound tests and wd_soundstats take of a signal
// (mono, values in [-1, 1]): peak and RMS, the crest factor, how many
// samples sit near the peak (a clipped or limited plateau shows as many),
// the share of the energy above a frequency, the loudness of every second
// and how far it moves, and how much of a tune repeats itself (seconds whose
// spectrum nearly copies the spectrum of another second). Plain double
// arithmetic in a fixed order with our own FFT, so every run gives the same
// figures. Depends on the FFT of tools/soundgen/Synth.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace measure {

using synth::Fft;
using synth::Pi;

inline double Db(double power) { return 10.0 * std::log10(power + 1e-20); }

struct Level {
  double PeakDb = -200, RmsDb = -200, CrestDb = 0;
  size_t NearPeak = 0;  // samples within 1 % of the peak
};

inline Level LevelOf(const std::vector<double>& s) {
  Level l;
  double peak = 0, sq = 0;
  for (double v : s) {
    peak = std::max(peak, std::abs(v));
    sq += v * v;
  }
  if (s.empty() || peak <= 0) return l;
  for (double v : s)
    if (std::abs(v) >= 0.99 * peak) ++l.NearPeak;
  l.PeakDb = Db(peak * peak);
  l.RmsDb = Db(sq / double(s.size()));
  l.CrestDb = l.PeakDb - l.RmsDb;
  return l;
}

// The power spectrum of the signal, averaged over Hann windows of `size`
// frames (half overlapping); bin k is k * rate / size Hz.
inline std::vector<double> PowerSpectrum(const std::vector<double>& s, size_t from, size_t to,
                                         size_t size) {
  std::vector<double> power(size / 2 + 1, 0.0);
  std::vector<std::complex<double>> buf(size);
  for (size_t at = from; at + size <= to; at += size / 2) {
    for (size_t i = 0; i < size; ++i) {
      const double w = 0.5 - 0.5 * std::cos(2.0 * Pi * double(i) / double(size));
      buf[i] = s[at + i] * w;
    }
    Fft(buf);
    for (size_t k = 0; k <= size / 2; ++k) power[k] += std::norm(buf[k]);
  }
  return power;
}

// The share (0-1) of the signal's energy above hz.
inline double ShareAbove(const std::vector<double>& s, int rate, double hz) {
  constexpr size_t size = 4096;
  const std::vector<double> p = PowerSpectrum(s, 0, s.size(), size);
  double all = 0, above = 0;
  for (size_t k = 1; k < p.size(); ++k) {
    all += p[k];
    if (double(k) * rate / double(size) >= hz) above += p[k];
  }
  return all > 0 ? above / all : 0.0;
}

// The RMS of every whole second, in dBFS.
inline std::vector<double> SecondLoudness(const std::vector<double>& s, int rate) {
  std::vector<double> out;
  const size_t sec = size_t(rate);
  for (size_t at = 0; at + sec <= s.size(); at += sec) {
    double e = 0;
    for (size_t i = at; i < at + sec; ++i) e += s[i] * s[i];
    out.push_back(Db(e / double(sec)));
  }
  return out;
}

struct Breathing {
  double Range = 0;    // dB between the loudest and the quietest second
  double Spread = 0;   // dB between the loud tenth and the quiet tenth of the seconds
  double MaxStep = 0;  // dB, the largest change from one second to the next
  double MeanStep = 0;
};

inline Breathing BreathingOf(const std::vector<double>& secondsDb) {
  Breathing b;
  if (secondsDb.size() < 2) return b;
  std::vector<double> sorted = secondsDb;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  b.Range = sorted[n - 1] - sorted[0];
  b.Spread = sorted[n - 1 - n / 10] - sorted[n / 10];
  double sum = 0;
  for (size_t i = 1; i < n; ++i) {
    const double step = std::abs(secondsDb[i] - secondsDb[i - 1]);
    b.MaxStep = std::max(b.MaxStep, step);
    sum += step;
  }
  b.MeanStep = sum / double(n - 1);
  return b;
}

// The power spectrum of every whole second: one FFT of the second, without
// a window, zero-padded to a power of two.
inline std::vector<std::vector<double>> SecondSpectra(const std::vector<double>& s, int rate) {
  size_t size = 1;
  while (size < size_t(rate)) size <<= 1;
  std::vector<std::vector<double>> out;
  std::vector<std::complex<double>> buf(size);
  const size_t sec = size_t(rate);
  for (size_t at = 0; at + sec <= s.size(); at += sec) {
    std::fill(buf.begin(), buf.end(), std::complex<double>());
    for (size_t i = 0; i < sec; ++i) buf[i] = s[at + i];
    Fft(buf);
    std::vector<double> p(size / 2);
    for (size_t k = 0; k < p.size(); ++k) p[k] = std::norm(buf[k]);
    out.push_back(std::move(p));
  }
  return out;
}

inline double Cosine(const std::vector<double>& a, const std::vector<double>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// For every second, the second at least two seconds away whose spectrum
// is the most alike, and their cosine; the neighbours of a held chord do
// not count as a copy.
struct Match {
  size_t Other = 0;
  double Cosine = 0;
};
inline std::vector<Match> NearestSeconds(const std::vector<double>& s, int rate) {
  auto spectra = SecondSpectra(s, rate);
  for (auto& p : spectra) {
    double norm = 0;
    for (double v : p) norm += v * v;
    norm = std::sqrt(norm);
    if (norm > 0)
      for (double& v : p) v /= norm;
  }
  std::vector<Match> out(spectra.size());
  for (size_t i = 0; i < spectra.size(); ++i)
    for (size_t j = i + 2; j < spectra.size(); ++j) {
      double dot = 0;
      for (size_t k = 0; k < spectra[i].size(); ++k) dot += spectra[i][k] * spectra[j][k];
      if (dot > out[i].Cosine) out[i] = {j, dot};
      if (dot > out[j].Cosine) out[j] = {i, dot};
    }
  return out;
}

// The share (0-1) of the seconds with a near-copy (cosine above
// `threshold`) elsewhere.
inline double SelfCopyShare(const std::vector<double>& s, int rate, double threshold = 0.9) {
  const std::vector<Match> m = NearestSeconds(s, rate);
  if (m.empty()) return 0.0;
  size_t copied = 0;
  for (const Match& x : m)
    if (x.Cosine > threshold) ++copied;
  return double(copied) / double(m.size());
}

}  // namespace measure
