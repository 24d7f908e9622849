// Instruments: presets. Decaying instruments (piano, pluck, mallets, drums)
// are rendered whole; sustained ones (pad, flute, bass) are an attack
// followed by a loop whose partials all complete whole cycles in it, so the
// loop joins without a seam.
#include "Instruments.h"

#include <functional>

#include "tools/soundgen/Synth.h"

using namespace synth;

namespace instruments {
namespace {

constexpr int Rate = 44100;
constexpr int LoopFrames = 22050;  // half a second: the grid of loop frequencies is 2 Hz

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

void Finish(xm::Instrument& in, Buffer& b, double f0, double fadeOut, uint32_t loopStart,
            uint32_t loopLength) {
  if (loopLength == 0) {
    RemoveDC(b);
    Fade(b, 0.0005, fadeOut);
  }
  Normalise(b, 0.9);
  in.Smp.Pcm = ToPcm16(b);
  in.Smp.LoopStart = loopStart;
  in.Smp.LoopLength = loopLength;
  TuneSample(in.Smp, f0);
}

// Deterministic phases that keep additive sums from peaking.
double PhaseOf(int k) { return std::fmod(k * 2.39996322972865332, TwoPi); }

// A looped sustained tone: attack frames, then one loop. Partials are given
// as cycles per loop, so each is periodic in LoopFrames.
struct Partial {
  int Cycles;
  double Amp;
  double Phase;
};
Buffer Looped(int attackFrames, const std::vector<Partial>& steady,
              const std::vector<Partial>& transient, const std::function<double(size_t)>& extra) {
  Buffer b(Rate, double(attackFrames + LoopFrames) / Rate);
  for (size_t i = 0; i < b.Size(); ++i) {
    const double x = double(i) / LoopFrames;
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

int CyclesFor(double hz) { return int(std::lround(hz * LoopFrames / Rate)); }
double HzOf(int cycles) { return double(cycles) * Rate / LoopFrames; }

// ---------------------------------------------------------------------------
// [SECTION] Presets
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
    const double tine = 0.18 * std::sin(TwoPi * f * 7.0 * t) * ExpDecay(t, 0.04);
    b.S[i] = (body * Hit(t, 0.002, 1.0) + tine) * (0.6 + 0.4 * ExpDecay(t, 0.3));
  }
  Finish(in, b, f, 0.4, 0, 0);
  in.Volume = {{{0, 64}, {2, 64}}, 1};
  in.Fadeout = 2200;
}

void Pluck(xm::Instrument& in) {
  const double f = MidiHz(60);
  Buffer b(Rate, 2.5);
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    double v = 0;
    for (int h = 1; h <= 18; ++h) {
      const double amp = std::abs(std::sin(Pi * h * 0.18)) / std::pow(h, 1.1);
      v += amp * std::sin(TwoPi * f * h * t + PhaseOf(h)) * std::exp(-t * (0.9 + 0.7 * h));
    }
    b.S[i] = v * Hit(t, 0.001, 10.0);
  }
  Finish(in, b, f, 0.3, 0, 0);
  in.Volume = {{{0, 64}, {2, 64}}, 1};
  in.Fadeout = 1800;
}

void Mallet(xm::Instrument& in, bool glock) {
  const double f = MidiHz(60);
  struct P {
    double Ratio, Amp, Tau;
  };
  const std::vector<P> marimba = {{1.0, 1.0, 0.45}, {3.93, 0.3, 0.09}, {9.2, 0.08, 0.03}};
  const std::vector<P> bell = {
      {1.0, 1.0, 1.2}, {2.76, 0.4, 0.45}, {5.40, 0.2, 0.2}, {8.93, 0.1, 0.1}};
  const std::vector<P>& ps = glock ? bell : marimba;
  Buffer b(Rate, glock ? 2.6 : 1.5);
  Noise n(glock ? 7 : 8);
  Biquad knock = Biquad::BandPass(Rate, glock ? 4000 : 1200, 1.0);
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    double v = 0.3 * knock.Run(n.Next()) * Hit(t, 0.0005, 0.003);
    for (const P& p : ps) v += p.Amp * std::sin(TwoPi * f * p.Ratio * t) * Hit(t, 0.001, p.Tau);
    b.S[i] = v;
  }
  Finish(in, b, f, 0.2, 0, 0);
  in.Volume = {{{0, 64}, {2, 64}}, 1};
  in.Fadeout = 1500;
}

void Pad(xm::Instrument& in) {
  const int k0 = CyclesFor(MidiHz(60));
  std::vector<Partial> steady;
  for (int h = 1; h <= 24; ++h) {
    const double hz = h * HzOf(k0);
    const double amp = 1.0 / h / (1.0 + (hz / 2200.0) * (hz / 2200.0));
    const int detune = std::max(1, int(std::lround(h * k0 * 0.0035)));
    steady.push_back({h * k0, amp, PhaseOf(h)});
    steady.push_back({h * k0 + detune, amp * 0.8, PhaseOf(h + 40)});
    steady.push_back({h * k0 - detune, amp * 0.6, PhaseOf(h + 80)});
  }
  Buffer b = Looped(0, steady, {}, [](size_t) { return 0.0; });
  Finish(in, b, HzOf(k0), 0, 0, LoopFrames);
  in.Volume = {{{0, 0}, {24, 64}}, 1};
  in.Fadeout = 700;
  in.VibratoType = 0;
  in.VibratoSweep = 80;
  in.VibratoDepth = 2;
  in.VibratoRate = 6;
}

void Flute(xm::Instrument& in) {
  const int k0 = CyclesFor(MidiHz(60));
  const std::vector<Partial> steady = {{k0, 1.0, 0},
                                       {2 * k0, 0.28, 0.3},
                                       {3 * k0, 0.12, 0.6},
                                       {4 * k0, 0.05, 0.9},
                                       {5 * k0, 0.02, 1.2}};
  const int attack = Rate / 12;
  Noise n(5);
  Biquad breath = Biquad::BandPass(Rate, 2600, 0.9);
  std::vector<double> puff(static_cast<size_t>(attack));
  for (double& v : puff) v = 0.5 * breath.Run(n.Next());
  Buffer b = Looped(attack, steady, {{3 * k0, 0.15, 0}}, [&](size_t i) { return puff[i]; });
  Finish(in, b, HzOf(k0), 0, uint32_t(attack), LoopFrames);
  in.Volume = {{{0, 0}, {2, 64}, {12, 50}}, 2};
  in.Fadeout = 2400;
  in.VibratoType = 0;
  in.VibratoSweep = 40;
  in.VibratoDepth = 3;
  in.VibratoRate = 10;
}

void Bass(xm::Instrument& in) {
  const int k0 = CyclesFor(MidiHz(36));  // C2
  const std::vector<Partial> steady = {
      {k0, 1.0, 0}, {2 * k0, 0.42, 0}, {3 * k0, 0.16, 0}, {4 * k0, 0.07, 0}, {5 * k0, 0.03, 0}};
  std::vector<Partial> pluck;
  for (int h = 2; h <= 12; ++h) pluck.push_back({h * k0, 0.45 / h, 0});
  const int attack = Rate / 8;
  Buffer b = Looped(attack, steady, pluck, [](size_t) { return 0.0; });
  Finish(in, b, HzOf(k0), 0, uint32_t(attack), LoopFrames);
  in.Volume = {{{0, 64}, {20, 46}}, 1};
  in.Fadeout = 3000;
}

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
  Finish(in, b, MidiHz(60), 0.05, 0, 0);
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
  Finish(in, b, MidiHz(60), 0.05, 0, 0);
}

void Hat(xm::Instrument& in, double tau, double len) {
  Buffer b(Rate, len);
  Noise n(3);
  Biquad hp = Biquad::HighPass(Rate, 7000, 0.7);
  Biquad metal = Biquad::HighPass(Rate, 6000, 0.7);
  const double f[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};  // square partials of a cymbal
  for (size_t i = 0; i < b.Size(); ++i) {
    const double t = b.T(i);
    double sq = 0;
    for (double hz : f) sq += std::sin(TwoPi * hz * 2.6 * t) > 0 ? 1 : -1;
    b.S[i] = (hp.Run(n.Next()) + 0.15 * metal.Run(sq)) * Hit(t, 0.0005, tau);
  }
  Finish(in, b, MidiHz(60), std::min(0.05, len * 0.3), 0, 0);
}

void Shaker(xm::Instrument& in) {
  Buffer b(Rate, 0.1);
  Noise n(4);
  Biquad bp = Biquad::BandPass(Rate, 5500, 1.2);
  for (size_t i = 0; i < b.Size(); ++i)
    b.S[i] = bp.Run(n.Next()) * Window(b.T(i), 0, 0.1, 0.02, 0.07);
  Finish(in, b, MidiHz(60), 0.01, 0, 0);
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
  Finish(in, b, MidiHz(60), 0.01, 0, 0);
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
    {"pad", Pad},                                              // warm chorused strings, looped
    {"flute", Flute},                                          // soft lead with breath, looped
    {"bass", Bass},  // round picked bass, looped (based on C2)
    {"kick", Kick},
    {"snare", Snare},
    {"hat", [](xm::Instrument& i) { Hat(i, 0.025, 0.15); }},  // closed hi-hat
    {"ohat", [](xm::Instrument& i) { Hat(i, 0.16, 0.5); }},   // open hi-hat
    {"shaker", Shaker},
    {"rim", Rim},
};

}  // namespace

std::vector<std::string> Presets() {
  std::vector<std::string> names;
  for (const PresetRow& row : Table) names.push_back(row.Name);
  return names;
}

bool Make(const std::string& preset, xm::Instrument& out) {
  for (const PresetRow& row : Table) {
    if (preset == row.Name) {
      out = xm::Instrument{};
      out.Name = preset;
      out.Smp.Name = preset;
      row.Make(out);
      return true;
    }
  }
  return false;
}

}  // namespace instruments
