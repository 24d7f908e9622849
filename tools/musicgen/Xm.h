// Xm: an in-memory FastTracker 2 extended module (".xm", version 1.04) and
// its writer. An instrument holds one or more samples (16-bit, delta coded)
// and a map from note to sample; patterns packed; the linear frequency
// table. Only what our tunes use is modelled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace xm {

// Note numbers of a pattern cell: 1 is C-0, 49 is C-4; 97 releases the note.
constexpr uint8_t KeyOff = 97;
constexpr uint8_t NoteMin = 1, NoteMax = 96;
// The format's limits: the instruments of a module, the entries of its
// order table.
constexpr int MaxInstruments = 128, OrderTableSize = 256;
// The samples of one instrument, and the notes its map covers.
constexpr int MaxSamples = 16, KeymapNotes = 96;

struct Sample {
  std::string Name;
  std::vector<int16_t> Pcm;
  uint32_t LoopStart = 0, LoopLength = 0;  // in sample frames; length 0 = no loop
  uint8_t Volume = 64;                     // 0-64
  int8_t Finetune = 0;                     // 1/128 semitone
  int8_t RelativeNote = 0;                 // semitones
  uint8_t Panning = 128;                   // 0 left .. 255 right
};

struct Envelope {
  std::vector<std::pair<uint16_t, uint16_t>> Points;  // (tick, 0-64), at most 12
  int Sustain = -1;  // point held until the note is released; -1 none
};

struct Instrument {
  std::string Name;
  std::vector<Sample> Samples;                // at least one
  std::array<uint8_t, KeymapNotes> Keymap{};  // the sample of each note (0 = C-0)
  Envelope Volume;       // empty = the sample plays at full volume until it ends or is released
  uint16_t Fadeout = 0;  // volume lost per tick after release, of 32768
  uint8_t VibratoType = 0, VibratoSweep = 0, VibratoDepth = 0, VibratoRate = 0;
};

struct Cell {
  uint8_t Note = 0, Instr = 0, Vol = 0, Effect = 0, Param = 0;  // Vol: 0 none, 0x10-0x50 set volume
  bool Empty() const { return !Note && !Instr && !Vol && !Effect && !Param; }
};

struct Pattern {
  int Rows = 64;
  std::vector<Cell> Cells;  // row-major, Rows x channels
};

struct Module {
  std::string Name;
  int Channels = 8;  // even, 2-32
  int Speed = 6;     // ticks per row
  int Bpm = 125;     // ticks are 2.5 / Bpm seconds
  std::vector<uint8_t> Order;
  int Restart = 0;  // order index the song continues at after its end
  std::vector<Pattern> Patterns;
  std::vector<Instrument> Instruments;
};

// The file's bytes. Contract: the module is valid (the caller checks counts,
// ranges and envelope sizes first); nothing here fails.
std::string Bytes(const Module& m);

}  // namespace xm
