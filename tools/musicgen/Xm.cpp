// Xm: the writer. Field order and sizes follow the FastTracker 2 module
// layout: a 60-byte preamble, a 276-byte song header, packed patterns, then
// per instrument a 263-byte header, a 40-byte sample header and the data.
#include "Xm.h"

#include <algorithm>

namespace xm {
namespace {

// The low bytes of v, least significant first; bytes past the fourth are
// zero (a shift by 32 or more would be undefined).
void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(i < 4 ? char((v >> (8 * i)) & 0xFF) : '\0');
}

void PutText(std::string& s, const std::string& text, size_t width) {
  std::string t = text.substr(0, width);
  t.resize(width, '\0');
  s += t;
}

void PutPattern(std::string& s, const Pattern& p, int channels) {
  std::string packed;
  for (const Cell& c : p.Cells) {
    // Packed form: a flag byte with the high bit set names the fields present.
    uint8_t flags = 0x80;
    if (c.Note) flags |= 1;
    if (c.Instr) flags |= 2;
    if (c.Vol) flags |= 4;
    if (c.Effect) flags |= 8;
    if (c.Param) flags |= 16;
    packed.push_back(char(flags));
    if (c.Note) packed.push_back(char(c.Note));
    if (c.Instr) packed.push_back(char(c.Instr));
    if (c.Vol) packed.push_back(char(c.Vol));
    if (c.Effect) packed.push_back(char(c.Effect));
    if (c.Param) packed.push_back(char(c.Param));
  }
  (void)channels;
  Put(s, 9, 4);  // header length
  Put(s, 0, 1);  // packing type
  Put(s, uint32_t(p.Rows), 2);
  Put(s, uint32_t(packed.size()), 2);
  s += packed;
}

void PutInstrument(std::string& s, const Instrument& in) {
  Put(s, 263, 4);
  PutText(s, in.Name, 22);
  Put(s, 0, 1);  // type
  Put(s, uint32_t(in.Samples.size()), 2);
  Put(s, 40, 4);  // sample header size
  for (uint8_t k : in.Keymap) Put(s, k, 1);
  const size_t points = std::min<size_t>(in.Volume.Points.size(), 12);
  for (size_t i = 0; i < 12; ++i) {
    const auto pt = i < points ? in.Volume.Points[i] : std::pair<uint16_t, uint16_t>(0, 0);
    Put(s, pt.first, 2);
    Put(s, pt.second, 2);
  }
  for (int i = 0; i < 12; ++i) Put(s, 0, 4);  // no panning envelope
  Put(s, uint32_t(points), 1);
  Put(s, 0, 1);
  Put(s, in.Volume.Sustain >= 0 ? uint32_t(in.Volume.Sustain) : 0, 1);
  Put(s, 0, 1);  // volume loop start
  Put(s, 0, 1);  // volume loop end
  Put(s, 0, 3);  // panning sustain, loop start, loop end
  uint8_t volType = 0;
  if (points) volType |= 1;
  if (points && in.Volume.Sustain >= 0) volType |= 2;
  Put(s, volType, 1);
  Put(s, 0, 1);  // panning type
  Put(s, in.VibratoType, 1);
  Put(s, in.VibratoSweep, 1);
  Put(s, in.VibratoDepth, 1);
  Put(s, in.VibratoRate, 1);
  Put(s, in.Fadeout, 2);
  Put(s, 0, 22);  // reserved

  for (const Sample& sm : in.Samples) {
    Put(s, uint32_t(sm.Pcm.size() * 2), 4);
    Put(s, sm.LoopStart * 2, 4);
    Put(s, sm.LoopLength * 2, 4);
    Put(s, sm.Volume, 1);
    Put(s, uint8_t(sm.Finetune), 1);
    Put(s, (sm.LoopLength ? 1u : 0u) | 0x10u, 1);  // forward loop, 16-bit
    Put(s, sm.Panning, 1);
    Put(s, uint8_t(sm.RelativeNote), 1);
    Put(s, 0, 1);
    PutText(s, sm.Name, 22);
  }
  // The data of every sample follows all their headers.
  for (const Sample& sm : in.Samples) {
    int16_t last = 0;
    for (int16_t v : sm.Pcm) {
      Put(s, uint16_t(int16_t(v - last)), 2);  // delta coded, wrapping
      last = v;
    }
  }
}

}  // namespace

std::string Bytes(const Module& m) {
  std::string s;
  s += "Extended Module: ";
  PutText(s, m.Name, 20);
  s.push_back(char(0x1A));
  PutText(s, "Wormdrift musicgen", 20);
  Put(s, 0x0104, 2);
  Put(s, 276, 4);
  Put(s, uint32_t(m.Order.size()), 2);
  Put(s, uint32_t(m.Restart), 2);
  Put(s, uint32_t(m.Channels), 2);
  Put(s, uint32_t(m.Patterns.size()), 2);
  Put(s, uint32_t(m.Instruments.size()), 2);
  Put(s, 1, 2);  // linear frequency table
  Put(s, uint32_t(m.Speed), 2);
  Put(s, uint32_t(m.Bpm), 2);
  for (int i = 0; i < OrderTableSize; ++i)
    Put(s, i < int(m.Order.size()) ? m.Order[size_t(i)] : 0, 1);
  for (const Pattern& p : m.Patterns) PutPattern(s, p, m.Channels);
  for (const Instrument& in : m.Instruments) PutInstrument(s, in);
  return s;
}

}  // namespace xm
