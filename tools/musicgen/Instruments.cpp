// Instruments: presets. Decaying instruments (pianos, plucks, mallets,
// drums) are rendered whole; sustained ones (pads, strings, leads, basses)
// are an attack followed by a loop whose partials all complete whole cycles
// in it, so the loop joins without a seam. Every partial stays below 20 kHz
// at the notes the tunes play, so nothing folds back; the brightness comes
// from overtones a real instrument has, rolled off gently.
#include "Instruments.h"

#include <functional>
#include <map>

#include "tools/soundgen/Synth.h"

using namespace synth;

namespace instruments {
namespace {

constexpr int Rate = 44100;
constexpr int ShortLoop = 22050;  // half a second: loop frequencies on a 2 Hz grid
constexpr int LongLoop = 44100;   // one second, a 1 Hz grid: slower chorus beats

// Relative note and finetune so that an XM note n sounds at the equal-tempered
// pitch of midi note n + 11 (C-4 = midi 60), for a sample whose fundamental
// is f0 at Rate. XM plays note n at 8363 * 2^((n - 49 + rel + fine/128) / 12) Hz.
void TuneSample(xm::Sample& s, double f0) {
  const double semis = 12.0 * std::log2(440.0 * Rate / (f0 * 8363.0)) - 9.0;
  int rel = int(std::floor(semis));
  int fine = int(std::lround((semis - rel) * 128.0));
  if (fine >= 128) {
    ++rel;
    fine -= 128;
  }
  s.RelativeNote = int8_t(rel);
  s.Finetune = int8_t(fine);
}

xm::Sample Finish(Buffer& b, double f0, double fadeOut, uint32_t loopStart, uint32_t loopLength) {
  if (loopLength == 0) {
    RemoveDC(b);
    Fade(b, 0.0005, fadeOut);
  }
  Normalise(b, 0.9);
  xm::Sample s;
  s.Pcm = ToPcm16(b);
  s.LoopStart = loopStart;
  s.LoopLength = loopLength;
  TuneSample(s, f0);
  return s;
}

// An instrument of one sample, for every note.
void Single(xm::Instrument& in, xm::Sample s) { in.Samples = {std::move(s)}; }

// Overtones of a zone's sample reach at most this; an octave above its base
// note they reach twice as high, still below 20 kHz, so no note folds back.
constexpr double ZoneTop = 9500;

// One sample per octave: sample k is rendered at midi note low + 12 k (with
// its overtones up to ZoneTop) and plays the notes of its octave; the first
// also those below, the last those above.
void Zoned(xm::Instrument& in, int low, int zones, const std::function<xm::Sample(int)>& render) {
  in.Samples.clear();
  for (int k = 0; k < zones; ++k) in.Samples.push_back(render(low + 12 * k));
  for (int i = 0; i < xm::KeymapNotes; ++i) {
    const int midi = i + 12;  // XM note 1, C-0, is midi 12
    const int zone = midi < low ? 0 : std::min(zones - 1, (midi - low) / 12);
    in.Keymap[size_t(i)] = uint8_t(zone);
  }
}

// Deterministic phases that keep additive sums from peaking.
double PhaseOf(int k) { return std::fmod(k * 2.39996322972865332, TwoPi); }

// A looped sustained tone: attack frames, then one loop of `loop` frames.
// Partials are given as cycles per loop, so each is periodic in the loop.
struct Partial {
  int Cycles;
  double Amp;
  double Phase;
};
Buffer Looped(int loop, int attackFrames, const std::vector<Partial>& steady,
              const std::vector<Partial>& transient, const std::function<double(size_t)>& extra) {
  Buffer b(Rate, double(attackFrames + loop) / Rate);
  for (size_t i = 0; i < b.Size(); ++i) {
    const double x = double(i) / loop;
    double v = 0;
    for (const Partial& p : steady) v += p.Amp * std::sin(TwoPi * p.Cycles * x + p.Phase);
    if (int(i) < attackFrames) {
      const double e = 1.0 - double(i) / attackFrames;
      double tr = 0;
      for (const Partial& p : transient) tr += p.Amp * std::sin(TwoPi * p.Cycles * x + p.Phase);
      v += e * e * tr + e * e * extra(i);
    }
    b.S[i] = v;
  }
  return b;
}

int CyclesFor(double hz, int loop) { return int(std::lround(hz * loop / Rate)); }
double HzOf(int cycles, int loop) { return double(cycles) * Rate / loop; }

// A gentle low-pass on a partial's amplitude.
double Rolloff(double hz, double corner) { return 1.0 / (1.0 + (hz / corner) * (hz / corner)); }

// An ensemble: every harmonic of k0 (cycles per loop) up to `harmonics`,
// with the amplitude amp(h, hz), played by three voices a little apart in
// pitch (detune as a fraction of the frequency, at least one cycle).
std::vector<Partial> Ensemble(int k0, int loop, int harmonics, double detune,
                              const std::function<double(int, double)>& amp) {
  std::vector<Partial> out;
  for (int h = 1; h <= harmonics; ++h) {
    const double hz = h * HzOf(k0, loop);
    if (hz > ZoneTop) break;
    const double a = amp(h, hz);
    const int d = std::max(1, int(std::lround(h * k0 * detune)));
    out.push_back({h * k0, a, PhaseOf(h)});
    out.push_back({h * k0 + d, a * 0.8, PhaseOf(h + 40)});
    out.push_back({h * k0 - d, a * 0.6, PhaseOf(h + 80)});
  }
  return out;
}

// A noise loop filtered around hz, periodic in the loop (the filter runs
// over it three times and the settled last pass is kept).
std::vector<double> NoiseLoop(int loop, uint32_t seed, double hz, double q) {
  Noise n(seed);
  std::vector<double> raw(static_cast<size_t>(loop)), out(static_cast<size_t>(loop));
  for (double& v : raw) v = n.Next();
  Biquad bp = Biquad::BandPass(Rate, hz, q);
  for (int pass = 0; pass < 3; ++pass)
    for (size_t i = 0; i < raw.size(); ++i) out[i] = bp.Run(raw[i]);
  return out;
}

// A struck tone from inharmonic partials (ratio to the fundamental, level,
// decay time), over a short knock of band-passed noise.
struct Mode {
  double Ratio, Amp, Tau;
};
Buffer Struck(double f, double seconds, const std::vector<Mode>& modes, uint32_t seed,
              double knockHz, double knock, const std::function<double(double)>& tremolo) {
  Buffer b(Rate, seconds);
  Noise n(seed);
  Biquad bp = Biquad::BandPass(Rate, knockHz, 1.0);
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    double v = knock * bp.Run(n.Next()) * Hit(t, 0.0005, 0.003);
    for (const Mode& m : modes)
      if (f * m.Ratio < 19000)
        v += m.Amp * std::sin(TwoPi * f * m.Ratio * t + PhaseOf(int(m.Ratio * 7))) *
             Hit(t, 0.001, m.Tau);
    b.S[i] = v * tremolo(t);
  }
  return b;
}

double Steady(double) { return 1.0; }

// ---------------------------------------------------------------------------
// [SECTION] Pitched presets
// ---------------------------------------------------------------------------

void EPiano(xm::Instrument& in) {
  const double f = MidiHz(60);
  Buffer b(Rate, 3.0);
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    const double index = 0.25 + 1.4 * ExpDecay(t, 0.22);
    const double body =
        std::sin(TwoPi * f * t + index * std::sin(TwoPi * f * t)) +
        0.5 * std::sin(TwoPi * (f + 0.7) * t + 0.5 * index * std::sin(TwoPi * (f + 0.7) * t));
    // The tine: a bell-like overtone that rings a little after the strike.
    const double tine = 0.26 * std::sin(TwoPi * f * 7.0 * t) * ExpDecay(t, 0.07) +
                        0.06 * std::sin(TwoPi * f * 13.0 * t) * ExpDecay(t, 0.03);
    b.S[i] = (body * Hit(t, 0.002, 1.0) + tine) * (0.6 + 0.4 * ExpDecay(t, 0.3));
  }
  Single(in, Finish(b, f, 0.4, 0, 0));
  in.Volume = {{{0, 64}, {2, 64}}, 1};
  in.Fadeout = 2200;
}

void Pluck(xm::Instrument& in) {
  const double f = MidiHz(60);
  Buffer b(Rate, 2.5);
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    double v = 0;
    for (int h = 1; h <= 26; ++h) {
      const double amp = std::abs(std::sin(Pi * h * 0.18)) / h;
      v += amp * std::sin(TwoPi * f * h * t + PhaseOf(h)) * std::exp(-t * (0.8 + 0.38 * h));
    }
    b.S[i] = v * Hit(t, 0.001, 10.0);
  }
  Single(in, Finish(b, f, 0.3, 0, 0));
  in.Volume = {{{0, 64}, {2, 64}}, 1};
  in.Fadeout = 1800;
}

void Mallet(xm::Instrument& in, bool glock) {
  const std::vector<Mode> marimba = {{1.0, 1.0, 0.45}, {3.93, 0.3, 0.09}, {9.2, 0.08, 0.03}};
  const std::vector<Mode> bell = {
      {1.0, 1.0, 1.2}, {2.76, 0.4, 0.45}, {5.40, 0.2, 0.2}, {8.93, 0.1, 0.1}};
  Buffer b = Struck(MidiHz(60), glock ? 2.6 : 1.5, glock ? bell : marimba, glock ? 7 : 8,
                    glock ? 4000 : 1200, 0.3, Steady);
  Single(in, Finish(b, MidiHz(60), 0.2, 0, 0));
  in.Volume = {{{0, 64}, {2, 64}}, 1};
  in.Fadeout = 1500;
}

// A celesta: a small bright bell with a felt hammer's click.
void Celesta(xm::Instrument& in) {
  const std::vector<Mode> modes = {
      {1.0, 1.0, 1.0}, {2.0, 0.22, 0.45}, {3.0, 0.1, 0.25}, {4.16, 0.16, 0.12}, {7.3, 0.05, 0.05}};
  Buffer b = Struck(MidiHz(60), 2.2, modes, 9, 5000, 0.25, Steady);
  Single(in, Finish(b, MidiHz(60), 0.2, 0, 0));
  in.Volume = {{{0, 64}, {2, 64}}, 1};
  in.Fadeout = 1600;
}

// A vibraphone: long bars with the motor's tremolo.
void Vibes(xm::Instrument& in) {
  const std::vector<Mode> modes = {{1.0, 1.0, 1.8}, {4.0, 0.3, 0.35}, {10.0, 0.06, 0.08}};
  Buffer b = Struck(MidiHz(60), 3.0, modes, 10, 800, 0.2,
                    [](double t) { return 1.0 - 0.22 * (0.5 - 0.5 * std::cos(TwoPi * 5.5 * t)); });
  Single(in, Finish(b, MidiHz(60), 0.3, 0, 0));
  in.Volume = {{{0, 64}, {2, 64}}, 1};
  in.Fadeout = 1400;
}

void Pad(xm::Instrument& in) {
  Zoned(in, 36, 4, [](int base) {
    const int k0 = CyclesFor(MidiHz(base), ShortLoop);
    const auto steady =
        Ensemble(k0, ShortLoop, 40, 0.0035, [](int h, double hz) { return Rolloff(hz, 3800) / h; });
    Buffer b = Looped(ShortLoop, 0, steady, {}, [](size_t) { return 0.0; });
    return Finish(b, HzOf(k0, ShortLoop), 0, 0, ShortLoop);
  });
  in.Volume = {{{0, 0}, {24, 64}}, 1};
  in.Fadeout = 700;
  in.VibratoType = 0;
  in.VibratoSweep = 80;
  in.VibratoDepth = 2;
  in.VibratoRate = 6;
}

// Bowed strings: a bright ensemble saw that swells in.
void Strings(xm::Instrument& in) {
  Zoned(in, 36, 4, [](int base) {
    const int k0 = CyclesFor(MidiHz(base), LongLoop);
    const auto steady =
        Ensemble(k0, LongLoop, 80, 0.004, [](int h, double hz) { return Rolloff(hz, 4500) / h; });
    Buffer b = Looped(LongLoop, 0, steady, {}, [](size_t) { return 0.0; });
    return Finish(b, HzOf(k0, LongLoop), 0, 0, LongLoop);
  });
  in.Volume = {{{0, 0}, {10, 64}}, 1};
  in.Fadeout = 900;
  in.VibratoType = 0;
  in.VibratoSweep = 60;
  in.VibratoDepth = 3;
  in.VibratoRate = 8;
}

// A choir on "ah": voices shaped by the formants of the vowel, which stay
// where they are from zone to zone.
void Choir(xm::Instrument& in) {
  Zoned(in, 36, 4, [](int base) {
    const int k0 = CyclesFor(MidiHz(base), LongLoop);
    struct Formant {
      double Hz, Width, Gain;
    };
    static const Formant ah[] = {
        {700, 110, 1.0}, {1150, 120, 0.55}, {2700, 180, 0.3}, {3600, 250, 0.16}};
    const auto steady = Ensemble(k0, LongLoop, 80, 0.005, [](int h, double hz) {
      double a = 0.05;
      for (const Formant& f : ah) {
        const double d = (hz - f.Hz) / f.Width;
        a += f.Gain / (1.0 + d * d);
      }
      return a / std::sqrt(double(h));
    });
    Buffer b = Looped(LongLoop, 0, steady, {}, [](size_t) { return 0.0; });
    return Finish(b, HzOf(k0, LongLoop), 0, 0, LongLoop);
  });
  in.Volume = {{{0, 0}, {16, 64}}, 1};
  in.Fadeout = 800;
  in.VibratoType = 0;
  in.VibratoSweep = 90;
  in.VibratoDepth = 3;
  in.VibratoRate = 7;
}

void Flute(xm::Instrument& in) {
  Zoned(in, 60, 3, [](int base) {
    const int k0 = CyclesFor(MidiHz(base), ShortLoop);
    const double amps[] = {1.0, 0.45, 0.24, 0.12, 0.07, 0.04, 0.025, 0.015};
    std::vector<Partial> steady;
    for (int h = 1; h <= 8; ++h)
      if (h * HzOf(k0, ShortLoop) <= ZoneTop)
        steady.push_back({h * k0, amps[h - 1], 0.3 * (h - 1)});
    const int attack = Rate / 12;
    Noise n(5);
    Biquad breath = Biquad::BandPass(Rate, 2600, 0.9);
    std::vector<double> puff(static_cast<size_t>(attack));
    for (double& v : puff) v = 0.5 * breath.Run(n.Next());
    // The air over the embouchure goes on under the held note.
    const std::vector<double> air = NoiseLoop(ShortLoop, 11, 3200, 0.8);
    Buffer b =
        Looped(ShortLoop, attack, steady, {{3 * k0, 0.15, 0}}, [&](size_t i) { return puff[i]; });
    for (size_t i = size_t(attack); i < b.Size(); ++i)
      b.S[i] += 0.07 * air[(i - size_t(attack)) % air.size()];
    return Finish(b, HzOf(k0, ShortLoop), 0, uint32_t(attack), ShortLoop);
  });
  in.Volume = {{{0, 0}, {2, 64}, {12, 50}}, 2};
  in.Fadeout = 2400;
  in.VibratoType = 0;
  in.VibratoSweep = 40;
  in.VibratoDepth = 3;
  in.VibratoRate = 10;
}

// A soft square lead with a breathy start, for tunes that sing out.
void Lead(xm::Instrument& in) {
  Zoned(in, 48, 4, [](int base) {
    const int k0 = CyclesFor(MidiHz(base), LongLoop);
    std::vector<Partial> steady;
    for (int h = 1; h * HzOf(k0, LongLoop) <= ZoneTop; ++h) {
      const double hz = h * HzOf(k0, LongLoop);
      const double a = (h % 2 ? 1.0 : 0.25) / h * Rolloff(hz, 4000);
      steady.push_back({h * k0, a, PhaseOf(h)});
      steady.push_back({h * k0 + 1, 0.45 * a, PhaseOf(h + 30)});  // a slow chorus, 1 Hz apart
    }
    const int attack = Rate / 20;
    Noise n(12);
    Biquad chiff = Biquad::BandPass(Rate, 2500, 1.2);
    std::vector<double> puff(static_cast<size_t>(attack));
    for (double& v : puff) v = 0.4 * chiff.Run(n.Next());
    Buffer b = Looped(LongLoop, attack, steady, {{2 * k0, 0.2, 0}, {3 * k0, 0.12, 0}},
                      [&](size_t i) { return puff[i]; });
    return Finish(b, HzOf(k0, LongLoop), 0, uint32_t(attack), LongLoop);
  });
  in.Volume = {{{0, 0}, {2, 64}, {14, 52}}, 2};
  in.Fadeout = 2000;
  in.VibratoType = 0;
  in.VibratoSweep = 50;
  in.VibratoDepth = 4;
  in.VibratoRate = 12;
}

void Bass(xm::Instrument& in) {
  const int k0 = CyclesFor(MidiHz(36), ShortLoop);  // C2
  const std::vector<Partial> steady = {
      {k0, 1.0, 0}, {2 * k0, 0.42, 0}, {3 * k0, 0.16, 0}, {4 * k0, 0.07, 0}, {5 * k0, 0.03, 0}};
  std::vector<Partial> pluck;
  for (int h = 2; h <= 12; ++h) pluck.push_back({h * k0, 0.45 / h, 0});
  const int attack = Rate / 8;
  Buffer b = Looped(ShortLoop, attack, steady, pluck, [](size_t) { return 0.0; });
  Single(in, Finish(b, HzOf(k0, ShortLoop), 0, uint32_t(attack), ShortLoop));
  in.Volume = {{{0, 64}, {20, 46}}, 1};
  in.Fadeout = 3000;
}

// A synth bass: a rounded saw whose attack is brighter than its body.
void SynBass(xm::Instrument& in) {
  const int k0 = CyclesFor(MidiHz(36), ShortLoop);  // C2
  std::vector<Partial> steady, bite;
  for (int h = 1; h <= 24; ++h) {
    const double hz = h * HzOf(k0, ShortLoop);
    steady.push_back({h * k0, Rolloff(hz, 700) / h, PhaseOf(h)});
    bite.push_back({h * k0, 0.6 * Rolloff(hz, 3000) / h, PhaseOf(h)});
  }
  const int attack = Rate / 10;
  Buffer b = Looped(ShortLoop, attack, steady, bite, [](size_t) { return 0.0; });
  Single(in, Finish(b, HzOf(k0, ShortLoop), 0, uint32_t(attack), ShortLoop));
  in.Volume = {{{0, 64}, {16, 50}}, 1};
  in.Fadeout = 3000;
}

// A tom, tuned: C3 sounds at C3, and its pitch drops a little as it rings.
void Tom(xm::Instrument& in) {
  const double f = MidiHz(48);
  Buffer b(Rate, 0.7);
  Noise n(13);
  Biquad skin = Biquad::BandPass(Rate, 900, 1.0);
  double phase = 0;
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    phase += TwoPi * f * (1.0 + 0.45 * ExpDecay(t, 0.04)) / Rate;
    b.S[i] = (std::sin(phase) + 0.2 * std::sin(2 * phase)) * Hit(t, 0.002, 0.22) +
             0.4 * skin.Run(n.Next()) * Hit(t, 0.0005, 0.02);
  }
  Single(in, Finish(b, f, 0.1, 0, 0));
}

// ---------------------------------------------------------------------------
// [SECTION] Drums (played at C4 when a line names them)
// ---------------------------------------------------------------------------

void Kick(xm::Instrument& in) {
  Buffer b(Rate, 0.5);
  Noise n(1);
  Biquad hp = Biquad::HighPass(Rate, 3000, 0.7);
  double phase = 0;
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    phase += TwoPi * (45 + 110 * ExpDecay(t, 0.03)) / Rate;
    b.S[i] = std::sin(phase) * Hit(t, 0.001, 0.2) + 0.3 * hp.Run(n.Next()) * Hit(t, 0.0003, 0.002);
  }
  Single(in, Finish(b, MidiHz(60), 0.05, 0, 0));
}

void Snare(xm::Instrument& in) {
  Buffer b(Rate, 0.4);
  Noise n(2);
  Biquad bp = Biquad::BandPass(Rate, 3500, 0.7);
  Biquad hp = Biquad::HighPass(Rate, 6000, 0.7);
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    const double x = n.Next();
    b.S[i] = 0.6 * std::sin(TwoPi * 185 * t) * Hit(t, 0.001, 0.05) +
             1.2 * bp.Run(x) * Hit(t, 0.001, 0.1) + 0.5 * hp.Run(x) * Hit(t, 0.001, 0.05);
  }
  Single(in, Finish(b, MidiHz(60), 0.05, 0, 0));
}

// Cymbals: square partials of a cymbal (hz, before the ratio) over noise.
void Cymbal(xm::Instrument& in, double tau, double len, double ratio, double noiseHz, double ping) {
  Buffer b(Rate, len);
  Noise n(3);
  Biquad hp = Biquad::HighPass(Rate, noiseHz, 0.7);
  Biquad metal = Biquad::HighPass(Rate, 6000, 0.7);
  const double f[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    double sq = 0;
    for (double hz : f) sq += std::sin(TwoPi * hz * ratio * t) > 0 ? 1 : -1;
    const double bell = std::sin(TwoPi * 2960 * t) + 0.6 * std::sin(TwoPi * 4410 * t);
    b.S[i] = (hp.Run(n.Next()) + 0.15 * metal.Run(sq)) * Hit(t, 0.0005, tau) +
             ping * bell * Hit(t, 0.001, 0.3);
  }
  Single(in, Finish(b, MidiHz(60), std::min(0.05, len * 0.3), 0, 0));
}

void Shaker(xm::Instrument& in) {
  Buffer b(Rate, 0.1);
  Noise n(4);
  Biquad bp = Biquad::BandPass(Rate, 5500, 1.2);
  for (size_t i = 0; i < b.Size(); ++i)
    b.S[i] = bp.Run(n.Next()) * Window(b.T(i), 0, 0.1, 0.02, 0.07);
  Single(in, Finish(b, MidiHz(60), 0.01, 0, 0));
}

// A tambourine: jingles that ring and rattle, struck twice in quick turn.
void Tambourine(xm::Instrument& in) {
  Buffer b(Rate, 0.35);
  Noise n(14);
  Biquad hp = Biquad::HighPass(Rate, 6500, 0.7);
  const double jingles[] = {4230, 5110, 6290, 7420, 8810, 10330, 11870};
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    const double strike = Hit(t, 0.0008, 0.06) + 0.45 * Hit(t - 0.028, 0.0008, 0.05);
    double v = 0;
    for (int j = 0; j < 7; ++j) {
      const double rattle = 1.0 + 0.6 * std::sin(TwoPi * (31 + 7 * j) * t + j);
      v += std::sin(TwoPi * jingles[j] * t + PhaseOf(j)) * rattle / (1.0 + 0.25 * j);
    }
    b.S[i] = (0.35 * v + 0.8 * hp.Run(n.Next())) * strike;
  }
  Single(in, Finish(b, MidiHz(60), 0.03, 0, 0));
}

// A hand clap: a few quick slaps of noise, then the room.
void Clap(xm::Instrument& in) {
  Buffer b(Rate, 0.3);
  Noise n(15);
  Biquad bp = Biquad::BandPass(Rate, 1500, 1.1);
  Biquad hp = Biquad::HighPass(Rate, 4000, 0.7);
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    double slaps = 0;
    for (double at : {0.0, 0.009, 0.019, 0.03}) slaps += Hit(t - at, 0.0005, 0.004);
    const double x = n.Next();
    b.S[i] = (bp.Run(x) * 1.4 + 0.5 * hp.Run(x)) * (slaps + 0.5 * Hit(t - 0.03, 0.002, 0.06));
  }
  Single(in, Finish(b, MidiHz(60), 0.05, 0, 0));
}

void Rim(xm::Instrument& in) {
  Buffer b(Rate, 0.09);
  Noise n(6);
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    b.S[i] = 0.6 * std::sin(TwoPi * 1700 * t) * Hit(t, 0.0003, 0.008) +
             std::sin(TwoPi * 820 * t) * Hit(t, 0.0003, 0.014) +
             0.3 * n.Next() * Hit(t, 0.0002, 0.002);
  }
  Single(in, Finish(b, MidiHz(60), 0.01, 0, 0));
}

struct PresetRow {
  const char* Name;
  std::function<void(xm::Instrument&)> Make;
};

const PresetRow Table[] = {
    {"epiano", EPiano},                                        // FM electric piano, decaying
    {"pluck", Pluck},                                          // nylon-string pluck
    {"marimba", [](xm::Instrument& i) { Mallet(i, false); }},  // wooden mallet
    {"glock", [](xm::Instrument& i) { Mallet(i, true); }},     // glockenspiel bell
    {"celesta", Celesta},                                      // small bright bell
    {"vibes", Vibes},                                          // vibraphone with tremolo
    {"pad", Pad},                                              // warm chorused pad, looped
    {"strings", Strings},                                      // bowed ensemble, looped
    {"choir", Choir},                                          // voices on "ah", looped
    {"flute", Flute},                                          // soft lead with breath, looped
    {"lead", Lead},                                            // square lead, looped
    {"bass", Bass},        // round picked bass, looped (based on C2)
    {"synbass", SynBass},  // synth bass, brighter attack, looped (based on C2)
    {"tom", Tom},          // a tuned tom (based on C3)
    {"kick", Kick},
    {"snare", Snare},
    {"hat", [](xm::Instrument& i) { Cymbal(i, 0.025, 0.15, 2.6, 7000, 0); }},   // closed hi-hat
    {"ohat", [](xm::Instrument& i) { Cymbal(i, 0.16, 0.5, 2.6, 7000, 0); }},    // open hi-hat
    {"ride", [](xm::Instrument& i) { Cymbal(i, 0.5, 1.4, 3.1, 5000, 0.12); }},  // ride cymbal
    {"shaker", Shaker},
    {"tamb", Tambourine},
    {"clap", Clap},
    {"rim", Rim},
};

}  // namespace

std::vector<std::string> Presets() {
  std::vector<std::string> names;
  for (const PresetRow& row : Table) names.push_back(row.Name);
  return names;
}

bool Make(const std::string& preset, xm::Instrument& out) {
  // Each preset is rendered once per run: several tunes name the same ones.
  static std::map<std::string, xm::Instrument> made;
  if (auto it = made.find(preset); it != made.end()) {
    out = it->second;
    return true;
  }
  for (const PresetRow& row : Table) {
    if (preset == row.Name) {
      out = xm::Instrument{};
      out.Name = preset;
      row.Make(out);
      for (xm::Sample& smp : out.Samples) smp.Name = preset;
      made[preset] = out;
      return true;
    }
  }
  return false;
}

}  // namespace instruments
