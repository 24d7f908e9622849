// KeyScript: see the header.
#include "tools/runner/KeyScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "game/uGameObjects.h"

namespace {

struct TKeyName {
  char Letter;       // the one-letter form
  const char* Word;  // the long form
  uint8_t Bit;
  uint8_t Scan;  // DirectInput scan code
};
constexpr std::array<TKeyName, 6> KeyNames = {{
    {'U', "up", KeyBitUp, ScanUp},
    {'D', "down", KeyBitDown, ScanDown},
    {'L', "left", KeyBitLeft, ScanLeft},
    {'R', "right", KeyBitRight, ScanRight},
    {'S', "space", KeyBitSpace, ScanSpace},
    {'C', "ctrl", KeyBitCtrl, ScanLeftCtrl},
}};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One key part: ".", "none", "wait", a word, words joined by '+', or
// letters ("RU"). False when a name is unknown.
bool ParseKeys(const std::string& part, uint8_t& keys, std::string& bad) {
  keys = 0;
  const std::string lower = Lower(part);
  if (lower == "." || lower == "none" || lower == "wait") return true;
  auto word = [&](const std::string& w) -> int {
    for (const TKeyName& k : KeyNames)
      if (w == k.Word) return k.Bit;
    return -1;
  };
  if (int bit = word(lower); bit >= 0) {
    keys = uint8_t(bit);
    return true;
  }
  if (lower.find('+') != std::string::npos) {
    size_t start = 0;
    while (start <= lower.size()) {
      size_t end = lower.find('+', start);
      if (end == std::string::npos) end = lower.size();
      const std::string w = lower.substr(start, end - start);
      int bit = word(w);
      if (bit < 0 && w.size() == 1) {
        for (const TKeyName& k : KeyNames)
          if (std::tolower(k.Letter) == w[0]) bit = k.Bit;
      }
      if (bit < 0) {
        bad = w;
        return false;
      }
      keys |= uint8_t(bit);
      start = end + 1;
    }
    return true;
  }
  for (char c : part) {
    int bit = -1;
    for (const TKeyName& k : KeyNames)
      if (std::toupper(static_cast<unsigned char>(c)) == k.Letter) bit = k.Bit;
    if (bit < 0) {
      bad = std::string(1, c);
      return false;
    }
    keys |= uint8_t(bit);
  }
  return true;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int64_t TKeyScript::TotalSteps() const {
  int64_t total = 0;
  for (const TKeyItem& item : Items) total += item.Steps;
  return total;
}

uint8_t TKeyScript::KeysAt(int64_t step) const {
  int64_t start = 1;
  for (const TKeyItem& item : Items) {
    if (step < start + item.Steps) return step >= start ? item.Keys : 0;
    start += item.Steps;
  }
  return 0;
}

void TKeyScript::FillState(uint8_t keys, uint8_t state[256]) {
  std::memset(state, 0, 256);
  for (const TKeyName& k : KeyNames)
    if (keys & k.Bit) state[k.Scan] = 0x80;
}

std::string KeysText(uint8_t keys) {
  std::string text;
  for (const TKeyName& k : KeyNames)
    if (keys & k.Bit) text += k.Letter;
  return text.empty() ? "." : text;
}

std::string ParseKeyScript(const std::string& text, TKeyScript& script) {
  script.Items.clear();
  // Tokens with their lines; comments run from '#' to the end of the line.
  struct TToken {
    std::string Text;
    int32_t Line;
  };
  std::vector<TToken> tokens;
  int32_t line = 1;
  std::string current;
  bool comment = false;
  auto flush = [&] {
    if (!current.empty()) tokens.push_back({current, line});
    current.clear();
  };
  for (char c : text) {
    if (c == '\n') {
      flush();
      comment = false;
      ++line;
    } else if (comment) {
    } else if (c == '#') {
      flush();
      comment = true;
    } else if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      flush();
    } else {
      current += c;
    }
  }
  flush();

  constexpr int64_t MaxSteps = 100000000;
  int64_t total = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TToken& t = tokens[i];
    const std::string where = "line " + std::to_string(t.Line) + ": ";
    if (AllDigits(t.Text)) return where + "a step count \"" + t.Text + "\" without keys before it";
    // Keys, then an optional count glued on ("R18") or as the next token.
    size_t digits = t.Text.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(t.Text[digits - 1]))) --digits;
    std::string part = t.Text.substr(0, digits);
    std::string count = t.Text.substr(digits);
    if (count.empty() && i + 1 < tokens.size() && AllDigits(tokens[i + 1].Text))
      count = tokens[++i].Text;
    TKeyItem item;
    item.Line = t.Line;
    std::string bad;
    if (!ParseKeys(part, item.Keys, bad))
      return where + "unknown key \"" + bad + "\" in \"" + t.Text +
             "\" (keys: U D L R S C, up down left right space ctrl, . for none)";
    if (!count.empty()) {
      if (count.size() > 9) return where + "step count " + count + " is too large";
      item.Steps = std::stoi(count);
      if (item.Steps < 1) return where + "a step count must be at least 1";
    }
    total += item.Steps;
    if (total > MaxSteps)
      return where + "the script is longer than " + std::to_string(MaxSteps) + " steps";
    script.Items.push_back(item);
  }
  return "";
}
