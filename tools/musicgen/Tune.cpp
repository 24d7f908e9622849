// Tune: the parser. Every line is checked as it is read: a pattern line must
// fill exactly its pattern's rows, a cell may be written by one line only,
// and every name must be defined before use, so a typing slip in a tune is
// reported with its line instead of shifting the music silently.
#include "Tune.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <vector>

#include "Instruments.h"

namespace tune {
namespace {

struct Failure {
  std::string Text;
};

[[noreturn]] void Fail(const std::string& text) { throw Failure{text}; }

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

int Number(const std::string& s, int lo, int hi, const char* what) {
  size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(s, &used);
  } catch (...) {
    used = 0;
  }
  if (used != s.size() || s.empty()) Fail(std::string(what) + " \"" + s + "\" is not a number");
  if (v < lo || v > hi)
    Fail(std::string(what) + " " + s + " is outside " + std::to_string(lo) + ".." +
         std::to_string(hi));
  return v;
}

// Pitch class of a note letter with an optional sharp or flat; -1 if none.
int PitchClass(const std::string& s, size_t& pos) {
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') return -1;
  int pc = base[s[0] - 'A'];
  pos = 1;
  if (pos < s.size() && s[pos] == '#') {
    ++pc;
    ++pos;
  } else if (pos < s.size() && s[pos] == 'b') {
    --pc;
    ++pos;
  }
  return (pc + 12) % 12;
}

// "C4", "F#3", "Bb2" as a midi number (C4 = 60); -1 if it is not a note.
int MidiOf(const std::string& s) {
  size_t pos = 0;
  const int pc = PitchClass(s, pos);
  if (pc < 0 || pos + 1 != s.size() || s[pos] < '0' || s[pos] > '9') return -1;
  // B#/Cb cross the octave: the letter names the octave, as musicians write it.
  const int letterPc = PitchClass(s.substr(0, 1), pos);
  int midi = (s.back() - '0' + 1) * 12 + pc;
  if (letterPc == 11 && pc == 0) midi += 12;
  if (letterPc == 0 && pc == 11) midi -= 12;
  return midi;
}

uint8_t XmNote(int midi) {
  const int n = midi - 11;
  if (n < xm::NoteMin || n > xm::NoteMax) Fail("note out of the module's range C0..B7");
  return uint8_t(n);
}

struct ChordKind {
  const char* Name;
  std::vector<int> Tones;  // root, third, fifth, then the colour tones
};
const ChordKind ChordKinds[] = {
    {"", {0, 4, 7}},
    {"m", {0, 3, 7}},
    {"7", {0, 4, 7, 10}},
    {"maj7", {0, 4, 7, 11}},
    {"m7", {0, 3, 7, 10}},
    {"6", {0, 4, 7, 9}},
    {"m6", {0, 3, 7, 9}},
    {"sus2", {0, 2, 7}},
    {"sus4", {0, 5, 7}},
    {"add9", {0, 4, 7, 14}},
    {"madd9", {0, 3, 7, 14}},
    {"dim", {0, 3, 6}},
    {"maj9", {0, 4, 7, 11, 14}},
    {"m9", {0, 3, 7, 10, 14}},
    {"9", {0, 4, 7, 10, 14}},
};

// Chord symbol -> root pitch class and tones; fails on an unknown symbol.
std::pair<int, std::vector<int>> ChordOf(const std::string& s) {
  size_t pos = 0;
  const int pc = PitchClass(s, pos);
  if (pc >= 0) {
    const std::string q = s.substr(pos);
    for (const ChordKind& k : ChordKinds)
      if (q == k.Name) return {pc, k.Tones};
  }
  Fail("unknown chord \"" + s + "\"");
}

// Voices a chord for n parts in the octave from low: root, third and colour
// tones first, the fifth last, doubled an octave up when parts remain.
std::vector<int> Voice(int root, const std::vector<int>& tones, size_t n, int low) {
  std::vector<int> pick;
  const int priority[] = {0, 1, 3, 4, 2};
  for (int idx : priority)
    if (size_t(idx) < tones.size() && pick.size() < n) pick.push_back(tones[size_t(idx)]);
  for (size_t k = 0; pick.size() < n; ++k)
    pick.push_back(tones[k % tones.size()] + 12 * int(1 + k / tones.size()));
  std::vector<int> out;
  for (int t : pick) {
    const int up = t / 12 * 12;
    const int pc = (root + t) % 12;
    out.push_back(low + ((pc - low) % 12 + 12) % 12 + up);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A token: name, length in rows, volume override (-1 none).
struct Token {
  std::string Name;
  int Rows = 1;
  int Vol = -1;
};

// Expands "[a b]xN" groups (not nested), drops bar lines "|".
std::vector<Token> Tokens(const std::string& body) {
  std::vector<std::string> words;
  const std::vector<std::string> raw = Words(body);
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == "|") continue;
    if (raw[i].front() != '[') {
      words.push_back(raw[i]);
      continue;
    }
    std::vector<std::string> group;
    std::string w = raw[i].substr(1);
    size_t j = i;
    for (;;) {
      const size_t close = w.find(']');
      if (close != std::string::npos) {
        if (close > 0) group.push_back(w.substr(0, close));
        const std::string rep = w.substr(close + 1);
        if (rep.size() < 2 || rep[0] != 'x') Fail("a group \"[...]\" needs a count, as in \"]x4\"");
        const int times = Number(rep.substr(1), 1, 256, "group count");
        for (int t = 0; t < times; ++t)
          for (const std::string& g : group)
            if (g != "|") words.push_back(g);
        break;
      }
      if (!w.empty()) group.push_back(w);
      if (++j >= raw.size()) Fail("a group \"[\" is not closed");
      w = raw[j];
      if (w.front() == '[') Fail("groups do not nest");
    }
    i = j;
  }
  std::vector<Token> out;
  for (const std::string& w : words) {
    Token t;
    std::string s = w;
    const size_t at = s.find('@');
    if (at != std::string::npos) {
      t.Vol = Number(s.substr(at + 1), 0, 64, "volume");
      s = s.substr(0, at);
    }
    const size_t colon = s.find(':');
    if (colon != std::string::npos) {
      t.Rows = Number(s.substr(colon + 1), 1, 256, "length");
      s = s.substr(0, colon);
    }
    if (s.empty()) Fail("empty token in \"" + w + "\"");
    t.Name = s;
    out.push_back(t);
  }
  return out;
}

struct Builder {
  explicit Builder(xm::Module& m) : M(m) {}
  xm::Module& M;
  std::map<std::string, int> InstrumentIndex;  // name -> 1-based
  std::map<std::string, int> PatternIndex;
  int Channels = 0;
  bool ChannelsFixed = false;
  int Current = -1;  // pattern being filled

  xm::Cell& At(int row, int ch) {
    xm::Pattern& p = M.Patterns[size_t(Current)];
    return p.Cells[size_t(row * Channels + ch)];
  }

  // pan -1 keeps the sample's own panning; 0-255 sets it for this note.
  void Put(int row, int ch, uint8_t note, uint8_t instr, int vol, int pan = -1) {
    xm::Cell& c = At(row, ch);
    if (!c.Empty())
      Fail("channel " + std::to_string(ch + 1) + " row " + std::to_string(row) +
           " is already written by another line");
    c.Note = note;
    c.Instr = instr;
    if (vol >= 0) c.Vol = uint8_t(0x10 + vol);
    if (pan >= 0 && note != xm::KeyOff) {
      c.Effect = 0x08;  // set panning
      c.Param = uint8_t(pan);
    }
  }

  int Instrument(const std::string& name) const {
    auto it = InstrumentIndex.find(name);
    if (it == InstrumentIndex.end()) Fail("unknown instrument \"" + name + "\"");
    return it->second;
  }

  int Channel(const std::string& s) const { return Number(s, 1, Channels, "channel") - 1; }

  // Options after the instrument: "v40", "low C4", "step 2", "seq 0,1,2",
  // "pan 40,128,215" (one value for every channel, or one per channel).
  struct Options {
    int Vol = -1;
    int Low = 60;
    int Step = 1;
    std::vector<int> Seq;
    std::vector<int> Pan;
    int PanOf(size_t k) const { return Pan.empty() ? -1 : Pan[k % Pan.size()]; }
  };
  Options ReadOptions(const std::vector<std::string>& w, size_t from) const {
    Options o;
    for (size_t i = from; i < w.size(); ++i) {
      if (w[i].size() > 1 && w[i][0] == 'v' && std::isdigit(static_cast<unsigned char>(w[i][1]))) {
        o.Vol = Number(w[i].substr(1), 0, 64, "volume");
      } else if (w[i] == "low" && i + 1 < w.size()) {
        o.Low = MidiOf(w[++i]);
        if (o.Low < 0) Fail("\"low\" needs a note such as C4");
      } else if (w[i] == "step" && i + 1 < w.size()) {
        o.Step = Number(w[++i], 1, 64, "step");
      } else if (w[i] == "seq" && i + 1 < w.size()) {
        std::stringstream ss(w[++i]);
        for (std::string part; std::getline(ss, part, ',');)
          o.Seq.push_back(Number(part, 0, 15, "sequence index"));
      } else if (w[i] == "pan" && i + 1 < w.size()) {
        std::stringstream ss(w[++i]);
        for (std::string part; std::getline(ss, part, ',');)
          o.Pan.push_back(Number(part, 0, 255, "pan"));
      } else {
        Fail("unknown option \"" + w[i] + "\"");
      }
    }
    return o;
  }

  int Rows() const { return M.Patterns[size_t(Current)].Rows; }

  void CheckLength(int used) const {
    if (used != Rows())
      Fail("the line holds " + std::to_string(used) + " rows, its pattern " +
           std::to_string(Rows()));
  }

  void NoteLine(int ch, int instr, const Options& o, const std::vector<Token>& tokens) {
    int row = 0;
    for (const Token& t : tokens) {
      if (row + t.Rows > Rows()) CheckLength(row + t.Rows);
      const int vol = t.Vol >= 0 ? t.Vol : o.Vol;
      if (t.Name == "r") {
        Put(row, ch, xm::KeyOff, 0, -1);
      } else if (t.Name != "_") {
        const int midi = MidiOf(t.Name);
        if (midi >= 0)
          Put(row, ch, XmNote(midi), uint8_t(instr), vol, o.PanOf(0));
        else
          Put(row, ch, XmNote(60), uint8_t(Instrument(t.Name)), vol,
              o.PanOf(0));  // a drum named by its instrument
      }
      row += t.Rows;
    }
    CheckLength(row);
  }

  void ChordLine(const std::vector<int>& chans, int instr, const Options& o,
                 const std::vector<Token>& tokens) {
    int row = 0;
    for (const Token& t : tokens) {
      if (row + t.Rows > Rows()) CheckLength(row + t.Rows);
      const int vol = t.Vol >= 0 ? t.Vol : o.Vol;
      if (t.Name == "r") {
        for (int ch : chans) Put(row, ch, xm::KeyOff, 0, -1);
      } else if (t.Name != "_") {
        const auto [root, tones] = ChordOf(t.Name);
        const std::vector<int> v = Voice(root, tones, chans.size(), o.Low);
        for (size_t k = 0; k < chans.size(); ++k)
          Put(row, chans[k], XmNote(v[k]), uint8_t(instr), vol, o.PanOf(k));
      }
      row += t.Rows;
    }
    CheckLength(row);
  }

  void ArpLine(int ch, int instr, const Options& o, const std::vector<Token>& tokens) {
    int row = 0;
    std::vector<int> notes;
    size_t count = 0;
    for (const Token& t : tokens) {
      if (row + t.Rows > Rows()) CheckLength(row + t.Rows);
      const int vol = t.Vol >= 0 ? t.Vol : o.Vol;
      if (t.Name == "r") {
        Put(row, ch, xm::KeyOff, 0, -1);
        notes.clear();
      } else if (t.Name != "_") {
        const auto [root, tones] = ChordOf(t.Name);
        notes = Voice(root, tones, std::min<size_t>(tones.size(), 4), o.Low);
        const size_t n = notes.size();
        for (size_t k = 0; k < n; ++k) notes.push_back(notes[k] + 12);
        count = 0;
      }
      for (int r = row; r < row + t.Rows && !notes.empty(); ++r) {
        if (r % o.Step != 0 || (t.Name == "r")) continue;
        const size_t idx = o.Seq.empty() ? count : size_t(o.Seq[count % o.Seq.size()]);
        Put(r, ch, XmNote(notes[idx % notes.size()]), uint8_t(instr), vol, o.PanOf(0));
        ++count;
      }
      row += t.Rows;
    }
    CheckLength(row);
  }

  void PatternLine(const std::string& head, const std::string& body) {
    const std::vector<std::string> w = Words(head);
    if (w.size() < 2) Fail("a pattern line starts with its channel(s) and instrument, then \":\"");
    const std::vector<Token> tokens = Tokens(body);
    if (w[0] == "arp") {
      if (w.size() < 3) Fail("\"arp\" needs a channel and an instrument");
      ArpLine(Channel(w[1]), Instrument(w[2]), ReadOptions(w, 3), tokens);
      return;
    }
    std::vector<int> chans;
    std::stringstream ss(w[0]);
    for (std::string part; std::getline(ss, part, ',');) chans.push_back(Channel(part));
    const int instr = Instrument(w[1]);
    const Options o = ReadOptions(w, 2);
    if (chans.size() == 1)
      NoteLine(chans[0], instr, o, tokens);
    else
      ChordLine(chans, instr, o, tokens);
  }

  void Line(const std::string& line) {
    const size_t colon = line.find(':');
    const std::vector<std::string> w = Words(line.substr(0, colon));
    if (w.empty()) Fail("cannot read \"" + line + "\"");
    const std::string& key = w[0];
    if (colon != std::string::npos &&
        (key == "arp" || std::isdigit(static_cast<unsigned char>(key[0])))) {
      if (Current < 0) Fail("a pattern line outside a pattern");
      PatternLine(line.substr(0, colon), line.substr(colon + 1));
      return;
    }
    if (key == "title") {
      M.Name = line.substr(line.find("title") + 5);
      M.Name.erase(0, M.Name.find_first_not_of(" \t"));
    } else if (key == "speed" && w.size() == 2) {
      M.Speed = Number(w[1], 1, 31, "speed");
    } else if (key == "bpm" && w.size() == 2) {
      M.Bpm = Number(w[1], 32, 255, "bpm");
    } else if (key == "channels" && w.size() == 2) {
      if (ChannelsFixed) Fail("\"channels\" comes before the first pattern, once");
      Channels = Number(w[1], 2, 32, "channels");
      if (Channels % 2) Fail("the channel count must be even");
      M.Channels = Channels;
      ChannelsFixed = true;
    } else if (key == "instrument" && w.size() >= 3) {
      if (InstrumentIndex.count(w[1])) Fail("instrument \"" + w[1] + "\" is defined twice");
      if (MidiOf(w[1]) >= 0 || w[1] == "r" || w[1] == "_")
        Fail("\"" + w[1] + "\" reads as a note; name it otherwise");
      xm::Instrument in;
      if (!instruments::Make(w[2], in)) Fail("unknown preset \"" + w[2] + "\"");
      in.Name = w[1];
      for (size_t i = 3; i < w.size(); i += 2) {
        if (i + 1 >= w.size()) Fail("option \"" + w[i] + "\" needs a value");
        if (w[i] == "vol") {
          const uint8_t v = uint8_t(Number(w[i + 1], 0, 64, "volume"));
          for (xm::Sample& smp : in.Samples) smp.Volume = v;
        } else if (w[i] == "pan") {
          const uint8_t p = uint8_t(Number(w[i + 1], 0, 255, "pan"));
          for (xm::Sample& smp : in.Samples) smp.Panning = p;
        } else {
          Fail("unknown option \"" + w[i] + "\"");
        }
      }
      if (M.Instruments.size() >= size_t(xm::MaxInstruments))
        Fail("more than " + std::to_string(xm::MaxInstruments) + " instruments");
      M.Instruments.push_back(in);
      InstrumentIndex[w[1]] = int(M.Instruments.size());
    } else if (key == "pattern" && w.size() == 3) {
      if (!ChannelsFixed) Fail("\"channels\" must come before the first pattern");
      if (PatternIndex.count(w[1])) Fail("pattern \"" + w[1] + "\" is defined twice");
      xm::Pattern p;
      p.Rows = Number(w[2], 1, 256, "rows");
      p.Cells.assign(size_t(p.Rows * Channels), xm::Cell{});
      M.Patterns.push_back(p);
      Current = int(M.Patterns.size()) - 1;
      PatternIndex[w[1]] = Current;
    } else if (key == "order" && w.size() >= 2) {
      Current = -1;
      for (size_t i = 1; i < w.size(); ++i) {
        auto it = PatternIndex.find(w[i]);
        if (it == PatternIndex.end()) Fail("unknown pattern \"" + w[i] + "\" in the order");
        M.Order.push_back(uint8_t(it->second));
      }
      if (M.Order.size() > size_t(xm::OrderTableSize))
        Fail("the order holds more than " + std::to_string(xm::OrderTableSize) + " entries");
    } else if (key == "restart" && w.size() == 2) {
      M.Restart = Number(w[1], 0, 255, "restart");
    } else {
      Fail("cannot read \"" + line + "\"");
    }
  }
};

}  // namespace

bool Parse(const std::string& text, const std::string& fileName, xm::Module& out,
           std::string& error) {
  out = xm::Module{};
  Builder b(out);
  std::istringstream in(text);
  int lineNo = 0;
  try {
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      // A comment starts with "#" at the line's start or after a space, so
      // that a sharp such as F#4 stays a note.
      for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1))
        if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
          line.erase(hash);
          break;
        }
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      b.Line(line);
    }
    lineNo = 0;
    if (out.Patterns.empty()) Fail("no pattern");
    if (out.Order.empty()) Fail("no \"order\" line");
    if (out.Instruments.empty()) Fail("no instrument");
    if (out.Restart >= int(out.Order.size())) Fail("restart lies beyond the order");
  } catch (const Failure& f) {
    error = fileName + ":" + (lineNo ? std::to_string(lineNo) + ": " : " ") + f.Text;
    return false;
  }
  return true;
}

}  // namespace tune
