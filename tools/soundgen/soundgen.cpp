// soundgen: synthesises the game's sound samples ("\Sound\Wav\*.wav") as
// 16-bit PCM mono WAV files. One recipe per file, in the table at the end;
// each is built from noise, oscillators and filters of Synth.h, has its DC
// removed, is faded in and out (no click at either end) and scaled to the
// active loudness (Synth.h's ActiveRmsDb) of its role in the game, which sets
// the balance between the sounds; peaks are only checked for headroom.
//
// Usage: soundgen OUTPUT_FOLDER
// The output is the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "Synth.h"

using namespace synth;

namespace {

// A sine oscillator that follows a changing frequency without jumps.
struct Osc {
  double Phase = 0;
  double Sine(double hz, int rate) {
    const double v = std::sin(Phase);
    Phase += TwoPi * hz / rate;
    if (Phase > TwoPi) Phase -= TwoPi;
    return v;
  }
};

// ---------------------------------------------------------------------------
// [SECTION] Building blocks
// ---------------------------------------------------------------------------

// One bite: a crunchy band of noise with crackling grains, a soft low
// "munch" under it and a short pitched "nom" (toneHz 0 for none), so that a
// thousand bites sound like a little tune rather than hiss.
void AddBite(Buffer& b, Noise& n, double at, double gain, double band, double munchHz,
             double toneHz = 0) {
  Biquad bp = Biquad::BandPass(b.Rate, band, 1.1);
  Biquad grainBp = Biquad::BandPass(b.Rate, band * 1.8, 2.0);
  Osc munch, nom, nom2;
  const size_t from = size_t(at * b.Rate);
  for (size_t i = from; i < b.Size(); ++i) {
    const double t = b.T(i) - at;
    if (t > 0.12) break;
    const double env = Hit(t, 0.003, 0.022);
    double grain = 0;
    if (n.Unit() < 0.25 * ExpDecay(t, 0.03)) grain = n.Next();
    double v = bp.Run(n.Next()) * env * 1.4 + grainBp.Run(grain) * 2.0 +
               0.5 * munch.Sine(munchHz * (1.0 - 0.3 * t / 0.12), b.Rate) * Hit(t, 0.004, 0.03);
    if (toneHz > 0) {
      const double f = toneHz * (1.0 - 0.06 * t / 0.12);
      v += (0.55 * nom.Sine(f, b.Rate) + 0.18 * nom2.Sine(2 * f, b.Rate)) * Hit(t, 0.003, 0.035);
    }
    b.S[i] += gain * v;
  }
}

// A low thud: a falling sine with a puff of dark noise.
void AddThud(Buffer& b, Noise& n, double at, double gain, double hz, double tau) {
  Osc o;
  Biquad lp = Biquad::LowPass(b.Rate, 450, 0.7);
  for (size_t i = size_t(at * b.Rate); i < b.Size(); ++i) {
    const double t = b.T(i) - at;
    const double f = hz * (0.55 + 0.45 * ExpDecay(t, 0.04));
    const double v =
        o.Sine(f, b.Rate) * Hit(t, 0.002, tau) + 1.2 * lp.Run(n.Next()) * Hit(t, 0.001, tau * 0.4);
    b.S[i] += gain * v;
  }
}

// A glassy strike: inharmonic partials that die out faster the higher they are.
void AddGlass(Buffer& b, double at, double gain, double hz, double tau) {
  struct Partial {
    double Ratio, Amp, Tau;
  };
  static const Partial partials[] = {
      {1.000, 1.00, 1.00}, {1.0016, 0.50, 1.00},  // a slow shimmer against the fundamental
      {2.320, 0.45, 0.55}, {4.250, 0.25, 0.30},  {6.630, 0.12, 0.18}, {9.380, 0.06, 0.10},
  };
  for (size_t i = size_t(at * b.Rate); i < b.Size(); ++i) {
    const double t = b.T(i) - at;
    double v = 0;
    for (const Partial& p : partials) {
      if (hz * p.Ratio > b.Rate * 0.45) continue;
      v += p.Amp * std::sin(TwoPi * hz * p.Ratio * t) * Hit(t, 0.0015, tau * p.Tau);
    }
    b.S[i] += gain * v;
  }
}

// A brass-like note: two-operator FM whose brightness follows the envelope.
void AddBrass(Buffer& b, double at, double len, double gain, double hz) {
  for (size_t i = size_t(at * b.Rate); i < b.Size(); ++i) {
    const double t = b.T(i) - at;
    const double env =
        Window(t, 0, len, 0.025, std::min(0.25, len * 0.5)) * (0.75 + 0.25 * ExpDecay(t, 0.15));
    if (t > len) break;
    const double vib = 1.0 + 0.004 * std::sin(TwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
    const double index = 0.6 + 2.2 * env;
    const double mod = std::sin(TwoPi * hz * vib * t);
    b.S[i] += gain * env * std::sin(TwoPi * hz * vib * t + index * mod);
  }
}

// A voiced syllable: harmonics of a glottal tone shaped by three formants
// moving from one vowel to another, optionally opened by a noise burst.
struct Vowel {
  double F1, F2, F3;
};
constexpr Vowel VA{800, 1200, 2500}, VE{500, 1900, 2550}, VI{300, 2300, 3000}, VO{480, 850, 2450},
    VU{340, 750, 2300};

void AddVoice(Buffer& b, Noise& n, double at, double len, double f0From, double f0To, Vowel from,
              Vowel to, double burstHz, double gain, double fall = 0.45) {
  Biquad burstBp = Biquad::BandPass(b.Rate, burstHz > 0 ? burstHz : 1000, 1.5);
  double phase = 0;
  for (size_t i = size_t(at * b.Rate); i < b.Size(); ++i) {
    const double t = b.T(i) - at;
    if (t > len) break;
    const double k = std::min(1.0, t / (len * 0.6));
    const double s = k * k * (3 - 2 * k);  // smooth glide between the vowels
    const double f0 = f0From + (f0To - f0From) * (t / len) + 4.0 * std::sin(TwoPi * 6.0 * t);
    const double F[3] = {from.F1 + (to.F1 - from.F1) * s, from.F2 + (to.F2 - from.F2) * s,
                         from.F3 + (to.F3 - from.F3) * s};
    const double bw[3] = {90, 120, 180}, g[3] = {1.0, 0.55, 0.25};
    phase += TwoPi * f0 / b.Rate;
    double v = 0, power = 0;
    for (int h = 1; h * f0 < b.Rate * 0.42; ++h) {
      double a = 0;
      for (int k3 = 0; k3 < 3; ++k3) {
        const double d = (h * f0 - F[k3]) / bw[k3];
        a += g[k3] / (1.0 + d * d);
      }
      a /= std::sqrt(double(h));
      // Phases spread quadratically over the harmonics keep the glottal
      // pulses from peaking (2 dB under a zero-phase pulse for every vowel).
      v += a * std::sin(h * phase + 2.35 * h * h);
      power += a * a;
    }
    // The vowel keeps its level while its formants glide across the
    // harmonics (a narrow formant meeting a harmonic would swell it).
    v *= 0.6 / std::sqrt(power + 1e-9);
    double env = Window(t, 0, len, burstHz > 0 ? 0.012 : 0.025, len * fall);
    double burst = 0;
    if (burstHz > 0) burst = burstBp.Run(n.Next()) * Hit(t, 0.001, 0.008) * 1.5;
    b.S[i] += gain * (v * env + burst);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] The recipes
// ---------------------------------------------------------------------------

Buffer Eat(int rate, int variant) {
  Buffer b(rate, 0.34);
  Noise n(10 + variant);
  // The noms step down a pentatonic scale (D5 B4 A4; E5 D5 B4 A4).
  if (variant == 0) {
    AddBite(b, n, 0.000, 1.0, 1700, 150, 587.3);
    AddBite(b, n, 0.110, 0.8, 1500, 135, 493.9);
    AddBite(b, n, 0.205, 0.55, 1800, 125, 440.0);
  } else {
    AddBite(b, n, 0.000, 0.9, 1350, 140, 659.3);
    AddBite(b, n, 0.085, 1.0, 1600, 150, 587.3);
    AddBite(b, n, 0.170, 0.6, 1250, 130, 493.9);
    AddBite(b, n, 0.240, 0.4, 1450, 120, 440.0);
  }
  return b;
}

Buffer Step(int rate) {
  Buffer b(rate, 0.16);
  Noise n(20);
  Biquad lp = Biquad::LowPass(rate, 700, 0.7);
  Osc o;
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    b.S[i] = lp.Run(n.Next()) * Hit(t, 0.006, 0.03) * 1.5 +
             0.6 * o.Sine(105 - 200 * t, rate) * Hit(t, 0.004, 0.03);
  }
  return b;
}

// Attack ramp, a held level, then an exponential release.
double Held(double t, double attack, double hold, double release) {
  if (t < attack) return Hit(t, attack, 1.0);
  return t < attack + hold ? 1.0 : std::exp(-(t - attack - hold) / release);
}

Buffer Explode(int rate) {
  // A low boom (a sine falling from 150 Hz to 50 Hz, with its second and
  // third harmonics for small speakers) held for a quarter of a second,
  // under a crack of bright noise, a roar that darkens as it dies, falling
  // debris and a long low rumble. Nothing is saturated: the noise's phases
  // are chosen so that its peaks do not pile onto the boom's (KeepPeaksLow),
  // which leaves room for four at once at full loudness.
  Buffer b(rate, 1.7);
  Noise n(30);
  Biquad crack = Biquad::HighPass(rate, 1800, 0.7);
  Biquad roar = Biquad::LowPass(rate, 4000, 0.7);
  Biquad rumble = Biquad::LowPass(rate, 170, 0.8);
  Biquad debris = Biquad::BandPass(rate, 2300, 1.4);
  Osc sub, sub2, sub3;
  std::vector<double> boom(b.Size()), noise(b.Size());
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    const double f = 50 + 100 * ExpDecay(t, 0.08);
    boom[i] = (sub.Sine(f, rate) + 0.35 * sub2.Sine(2 * f, rate) + 0.12 * sub3.Sine(3 * f, rate)) *
              Held(t, 0.004, 0.26, 0.07);
    roar.Retune(rate, 250 + 4500 * ExpDecay(t, 0.12), 0.7);
    double grain = 0;
    if (t > 0.05 && n.Unit() < 0.05 * ExpDecay(t, 0.4)) grain = n.Next();
    noise[i] = 0.9 * crack.Run(n.Next()) * Hit(t, 0.001, 0.03) +
               1.3 * roar.Run(n.Next()) * Held(t, 0.003, 0.2, 0.07) +
               1.2 * rumble.Run(n.Next()) * Hit(t, 0.06, 0.45) + 1.5 * debris.Run(grain);
  }
  KeepPeaksLow(noise, boom, 40);
  for (size_t i = 0; i < b.Size(); ++i) b.S[i] = boom[i] + noise[i];
  return b;
}

Buffer EatDiamond(int rate) {
  Buffer b(rate, 1.1);
  Noise n(40);
  Biquad hp = Biquad::HighPass(rate, 5000, 0.7);
  for (size_t i = 0; i < b.Size(); ++i)
    b.S[i] = 0.4 * hp.Run(n.Next()) * Hit(b.T(i), 0.0005, 0.004);
  AddGlass(b, 0.000, 0.60, 1318.5, 0.55);  // E6
  AddGlass(b, 0.070, 0.55, 1975.5, 0.50);  // B6
  AddGlass(b, 0.140, 0.35, 2637.0, 0.40);  // E7
  return b;
}

// A wet "plip" that still works as a key tick: a crisp tick at the onset,
// then a drop's bubble whose pitch rises quickly, all in 70 ms. It serves
// typing and a Droplet's landing.
Buffer Typing(int rate) {
  Buffer b(rate, 0.07);
  Noise n(50);
  Biquad hp = Biquad::HighPass(rate, 2500, 0.8);
  Osc tock, plip, plip2;
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    const double tick = 0.6 * hp.Run(n.Next()) * Hit(t, 0.0004, 0.003) +
                        0.35 * tock.Sine(2400, rate) * Hit(t, 0.0004, 0.004);
    const double u = t - 0.004;
    const double f = 850 * std::pow(2.6, std::min(1.0, std::max(0.0, u) / 0.025));
    const double drop =
        (plip.Sine(f, rate) + 0.2 * plip2.Sine(1.5 * f, rate)) * Hit(u, 0.0015, 0.016);
    b.S[i] = tick + 0.8 * drop;
  }
  return b;
}

Buffer FallLoud(int rate) {
  Buffer b(rate, 0.5);
  Noise n(60);
  AddThud(b, n, 0.0, 1.0, 95, 0.13);
  AddThud(b, n, 0.11, 0.25, 80, 0.06);
  return b;
}

Buffer FallDiamond(int rate) {
  Buffer b(rate, 0.55);
  Noise n(70);
  AddThud(b, n, 0.0, 0.7, 110, 0.08);
  AddGlass(b, 0.0, 0.45, 2490, 0.16);
  AddGlass(b, 0.095, 0.2, 2490, 0.1);
  return b;
}

Buffer Push(int rate) {
  // A scrape over a wooden knock and a low creak that bends down in pitch.
  Buffer b(rate, 0.36);
  Noise n(80);
  Biquad bp = Biquad::BandPass(rate, 380, 2.0);
  Biquad grit = Biquad::BandPass(rate, 1400, 1.5);
  Biquad lp = Biquad::LowPass(rate, 300, 0.8);
  double rough = 0;
  Osc grunt, knock, knock2, creak;
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    rough = 0.995 * rough + 0.005 * std::abs(n.Next()) * 2.0;  // an uneven scrape
    const double env = Window(t, 0, 0.36, 0.03, 0.14);
    const double wood =
        (knock.Sine(196, rate) + 0.4 * knock2.Sine(196 * 2.76, rate)) * Hit(t, 0.002, 0.05);
    const double bend = creak.Sine(233 * (1.0 - 0.12 * t / 0.36), rate);
    b.S[i] = env * (bp.Run(n.Next()) * 1.8 * (0.4 + rough) + 0.4 * grit.Run(n.Next()) * rough +
                    0.4 * lp.Run(std::sin(grunt.Phase) > 0 ? 1.0 : -1.0) +
                    0.3 * (bend + 0.3 * bend * bend * bend)) +
             0.9 * wood;
    grunt.Sine(82, rate);
  }
  return b;
}

Buffer StayEat(int rate) {
  Buffer b(rate, 0.26);
  Noise n(90);
  AddBite(b, n, 0.0, 1.0, 1500, 145, 523.3);  // C5
  Osc gulp;
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i) - 0.11;
    if (t < 0) continue;
    b.S[i] += 0.8 * gulp.Sine(392 - 1500 * std::min(t, 0.1), rate) * Window(t, 0, 0.1, 0.01, 0.05);
  }
  return b;
}

Buffer Piping(int rate) {
  Buffer b(rate, 0.78);
  Noise n(100);
  Biquad sweep = Biquad::BandPass(rate, 300, 3.0);
  Biquad body = Biquad::BandPass(rate, 520, 14.0);
  Osc whistle;
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    const double f = t < 0.35 ? 250 * std::pow(1800.0 / 250.0, t / 0.35)
                              : 1800 * std::pow(500.0 / 1800.0, (t - 0.35) / 0.43);
    sweep.Retune(rate, f, 3.0);
    const double x = n.Next();
    // A slide whistle riding the rush of air, an octave under its sweep.
    const double w = whistle.Sine(0.5 * f * (1.0 + 0.012 * std::sin(TwoPi * 7 * t)), rate);
    b.S[i] = Window(t, 0, 0.78, 0.15, 0.38) * (sweep.Run(x) * 1.2 + body.Run(x) * 1.6 + 0.22 * w);
  }
  return b;
}

// A scare: a muted trumpet's "wah-waaah", a semitone down, the mute
// opening and closing on each note; the long note sags and shivers. The
// brassy tone is a band-limited sum of harmonics, shaped by one resonance
// that the mute moves.
Buffer Scare(int rate) {
  Buffer b(rate, 0.7);
  struct Note {
    double At, Len, Hz, Sag;
  };
  const Note notes[] = {{0.0, 0.17, 392.0, 0.0}, {0.19, 0.5, 370.0, 0.06}};  // G4, F#4
  for (const Note& note : notes) {
    double phase = 0;
    for (size_t i = size_t(note.At * b.Rate); i < b.Size(); ++i) {
      const double t = b.T(i) - note.At;
      if (t > note.Len) break;
      const double u = t / note.Len;
      const double shiver = 1.0 + 0.012 * std::sin(TwoPi * 6.5 * t) * std::min(1.0, t / 0.15);
      const double f0 = note.Hz * (1.0 - note.Sag * u * u) * shiver;
      phase += TwoPi * f0 / b.Rate;
      // The mute: the resonance climbs from 500 Hz to 1800 Hz and falls back.
      const double open = std::sin(Pi * std::min(1.0, u * 1.4));
      const double fc = 500 + 1300 * open;
      double v = 0;
      for (int h = 1; h * f0 < b.Rate * 0.45; ++h) {
        const double d = (h * f0 - fc) / (220 + 200 * open);
        v += (0.12 + 1.0 / (1.0 + d * d)) / h * std::sin(h * phase + 0.7 * h * h);
      }
      const double env = Window(t, 0, note.Len, 0.02, note.Len * 0.35) *
                         (1.0 + 0.25 * std::sin(TwoPi * 11 * t) * u);  // the shiver on the tail
      b.S[i] += env * v;
    }
  }
  return b;
}

Buffer ExitEnter(int rate) {
  Buffer b(rate, 1.15);
  const double notes[] = {392.0, 523.25, 659.26, 783.99};  // G4 C5 E5 G5
  for (int k = 0; k < 4; ++k) AddBrass(b, 0.1 * k, k == 3 ? 0.95 : 0.16, 0.5, notes[k]);
  AddBrass(b, 0.3, 0.8, 0.25, 523.25);
  return b;
}

Buffer ExitLeave(int rate) {
  Buffer b(rate, 1.85);
  const double run[] = {523.25, 659.26, 783.99};  // C5 E5 G5
  for (int k = 0; k < 3; ++k) AddBrass(b, 0.09 * k, 0.12, 0.5, run[k]);
  const double chord[] = {523.25, 659.26, 783.99, 1046.5};
  for (double hz : chord) AddBrass(b, 0.3, 1.5, 0.3, hz);
  AddBrass(b, 0.3, 1.5, 0.25, 261.63);
  return b;
}

Buffer Lightning(int rate) {
  Buffer b(rate, 0.85);
  Noise n(110);
  Biquad bp = Biquad::BandPass(rate, 3200, 0.9);
  Biquad hp = Biquad::HighPass(rate, 900, 0.7);
  Biquad rumble = Biquad::LowPass(rate, 140, 0.8);
  double zapPhase = 0;
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    double spark = 0;
    if (n.Unit() < 0.12 * ExpDecay(t, 0.12)) spark = n.Next() * 3.0;
    const double buzz =
        std::sin(TwoPi * 100 * t) > 0.6 ? 0.15 : -0.15;  // a mains-like hum under the sparks
    // The warning's pitched part: an electric zap that falls from 1.4 kHz
    // and holds as a fluttering buzz on A3, a reedy tone under the crackle
    // that the ear picks out at once.
    const double zf = 220 + 1180 * ExpDecay(t, 0.04);
    zapPhase += TwoPi * zf / rate;
    const double flutter = 0.75 + 0.25 * std::sin(TwoPi * 14 * t);
    const double zap = Soft(2.5 * std::sin(zapPhase)) * Hit(t, 0.002, 0.22) * flutter;
    // Saturated as a whole, so the sparks' spikes do not set its level.
    b.S[i] = Soft(1.6 * (bp.Run(spark) + hp.Run(n.Next() * Hit(t, 0.001, 0.02)) * 0.8 +
                         buzz * Hit(t, 0.005, 0.06) +
                         2.5 * rumble.Run(n.Next()) * Hit(t, 0.08, 0.3) + 0.5 * zap));
  }
  return b;
}

Buffer Click(int rate, double hz, double body, double len) {
  Buffer b(rate, len);
  Noise n(120);
  Biquad hp = Biquad::HighPass(rate, 3000, 0.7);
  Osc pop, ring;
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    b.S[i] = 0.5 * hp.Run(n.Next()) * Hit(t, 0.0003, 0.0015) +
             pop.Sine(hz * (0.7 + 0.3 * ExpDecay(t, 0.004)), rate) * Hit(t, 0.0004, 0.008) +
             body * ring.Sine(hz * 2.5, rate) * Hit(t, 0.0003, 0.003);
  }
  return b;
}

// The four syllables Nibbit mumbles while reading a hint; the game plays them
// at 22000 to 24000 Hz, near their own rate.
Buffer Word(int rate, int which) {
  Buffer b(rate, 0.2);
  Noise n(130 + which);
  switch (which) {
    case 0: AddVoice(b, n, 0.004, 0.18, 250, 225, VU, VA, 700, 1.0, 0.3); break;    // "ba"
    case 1: AddVoice(b, n, 0.004, 0.16, 270, 290, VE, VI, 3800, 1.0, 0.3); break;   // "di"
    case 2: AddVoice(b, n, 0.004, 0.18, 240, 215, VI, VO, 0, 1.0, 0.3); break;      // "lo"
    default: AddVoice(b, n, 0.004, 0.17, 260, 240, VE, VU, 2500, 1.0, 0.3); break;  // "ku"
  }
  return b;
}

Buffer Cry(int rate) {
  Buffer b(rate, 0.5);
  Noise n(140);
  AddVoice(b, n, 0.004, 0.46, 560, 250, VA, VU, 0, 1.0);
  return b;
}

// A propeller drone. The game plays it at 16000 Hz, about 0.73 times its own
// speed, so the engine's 125 Hz and the blades' 30 Hz come out near 90 and 22.
// The game restarts it every 16 steps while the plane is near, so it is
// steady from its first milliseconds and repeats every 0.2 s exactly (25
// engine and 6 blade cycles, the air a 0.2 s loop of noise): a restart
// joins the drone without a swell or a seam.
Buffer Plane(int rate) {
  Buffer b(rate, 1.4);
  const size_t loop = size_t(rate / 5);
  Noise n(150);
  std::vector<double> air(loop);
  for (double& v : air) v = n.Next();
  // Filter the noise loop circularly: three passes, keep the settled last.
  Biquad lp = Biquad::LowPass(rate, 700, 0.7);
  std::vector<double> settled(loop);
  for (int pass = 0; pass < 3; ++pass)
    for (size_t i = 0; i < loop; ++i) settled[i] = lp.Run(air[i]);
  Biquad tone = Biquad::LowPass(rate, 1500, 0.7);
  std::vector<double> saw(loop);
  for (int pass = 0; pass < 3; ++pass)
    for (size_t i = 0; i < loop; ++i) {
      const double t = double(i) / rate;
      double v = 0;
      for (int h = 1; h <= 20; ++h) v += std::sin(TwoPi * 125 * h * t) / h;
      saw[i] = tone.Run(v);
    }
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    const size_t k = i % loop;
    const double blades = 0.55 + 0.45 * std::sin(TwoPi * 30 * double(k) / rate);
    b.S[i] = Window(t, -1.0, 1.4, 0.001, 0.45) * (saw[k] * blades + 0.6 * settled[k]);
  }
  return b;
}

// ---------------------------------------------------------------------------
// [SECTION] The table
// ---------------------------------------------------------------------------

// One rate for every sample: the game plays the syllables and the plane at
// fixed frequencies tuned to 22050 Hz, and the rest follow them.
constexpr int SampleRate = 22050;

struct SoundRow {
  const char* File;        // name in "\Sound\Wav"
  double LoudnessDb;       // active loudness of its role (ActiveRmsDb)
  double FadeIn, FadeOut;  // seconds
  std::function<Buffer(int)> Make;
};

// Loudness by role, quietest first: what sounds a thousand times in a level
// (steps, bites, landings) stays in the background; pushing a little above;
// a Diamond eaten above pushing; warnings (lightning, getting hurt) and the
// Exit's fanfares stand out, and so does the explosion, whose boom weighs
// more than its level shows and whose peak leaves room for four at once.
// The syllables are played by the game at 0.15 of the effect volume (16.5 dB
// down), so their files lie that much above the -25.5 dB they are heard at,
// among the bites and the typing.
const SoundRow Sounds[] = {
    {"Eat4.wav", -23.0, 0.001, 0.02, [](int r) { return Eat(r, 0); }},  // eating a Cloud
    {"Eat5.wav", -23.0, 0.001, 0.02, [](int r) { return Eat(r, 1); }},  // eating a Cloud
    {"Step2.wav", -27.0, 0.002, 0.02, Step},                            // a step into empty space
    {"Explode.wav", -19.2, 0.001, 0.2, Explode},                        // an explosion
    {"EatDiam.wav", -19.0, 0.0005, 0.1, EatDiamond},                    // eating a Diamond
    {"Typing.wav", -23.0, 0.0005, 0.01, Typing},                        // a Droplet landing, typing
    {"FallLoud.wav", -20.0, 0.001, 0.05, FallLoud},                     // a heavy landing
    {"FallDiam.wav", -21.0, 0.001, 0.05, FallDiamond},                  // a Diamond landing
    {"Push3.wav", -22.0, 0.003, 0.05, Push},                            // pushing
    {"StayEat.wav", -23.0, 0.001, 0.02, StayEat},                       // eating without moving
    {"Piping.wav", -21.0, 0.01, 0.05, Piping},                          // through a pipe
    {"Scare4.wav", -21.0, 0.005, 0.05, Scare},                          // a scare
    {"Exit0.wav", -18.0, 0.002, 0.1, ExitEnter},                        // entering the Exit
    {"Exit1.wav", -18.0, 0.002, 0.15, ExitLeave},                       // leaving through the Exit
    {"Bug1.wav", -18.0, 0.001, 0.1, Lightning},                         // lightning: a warning
    {"ButClick.wav", -21.0, 0.0003, 0.01,
     [](int r) { return Click(r, 1000, 0.3, 0.05); }},  // a button
    {"ButClick2.wav", -23.0, 0.0003, 0.01,
     [](int r) { return Click(r, 1800, 0.15, 0.04); }},                  // a list choice
    {"Word0.wav", -9.0, 0.002, 0.02, [](int r) { return Word(r, 0); }},  // reading aloud
    {"Word1.wav", -9.0, 0.002, 0.02, [](int r) { return Word(r, 1); }},
    {"Word2.wav", -9.0, 0.002, 0.02, [](int r) { return Word(r, 2); }},
    {"Word3.wav", -9.0, 0.002, 0.02, [](int r) { return Word(r, 3); }},
    {"Cry1.wav", -17.0, 0.003, 0.05, Cry},          // Nibbit hurt: a warning
    {"PlaneSound.wav", -22.0, 0.002, 0.05, Plane},  // a plane passing
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create the folder \"%s\": %s\n", dir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  for (const SoundRow& row : Sounds) {
    Buffer b = row.Make(SampleRate);
    RemoveDC(b);
    Fade(b, row.FadeIn, row.FadeOut);
    NormaliseLoudness(b, row.LoudnessDb);
    if (Peak(b) > DbToGain(-0.3)) {
      std::fprintf(stderr, "soundgen: %s peaks at %.1f dBFS at its loudness; soften its recipe\n",
                   row.File, 20 * std::log10(Peak(b)));
      return 1;
    }
    const std::filesystem::path path = dir / row.File;
    if (!WriteFile(path.string(), WavBytes(ToPcm16(b), SampleRate))) {
      std::fprintf(stderr, "soundgen: cannot write \"%s\"\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
