// uUtil: the small string, number, geometry and file helpers of the game,
// and Random, the one pseudo-random generator every rule draws from.
// Texts are byte strings; positions count from 1. Depends on: platform/Files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's shared generator. Each draw sets RandSeed := RandSeed * 134775813
// + 1 (mod 2^32). Random(n) is the upper 32 bits of RandSeed * n, so
// 0 <= result < n; Random() is RandSeed / 2^32, so 0 <= result < 1. The game
// screen sets RandSeed to 500 when a level starts: every draw is part of how
// a level plays out, so callers document the order of their draws.
extern uint32_t RandSeed;
uint32_t Random(uint32_t n);
double Random();

// The presentation generator: the same recurrence with a state of its own,
// for everything that only shows or sounds (the sky, Nibbit's talking
// syllables, blood, the Help screen's pictures, texture noise). It never
// touches RandSeed, so a level's course does not depend on a setting, the
// zoom, the display or a screen opened mid-level. Seeded per game screen.
extern uint32_t PresentationSeed;
uint32_t PresentationRandom(uint32_t n);
double PresentationRandom();

// Both generators back to their start state, 0.
void ResetGenerators();

int32_t MinInt(int32_t a, int32_t b);
int32_t MaxInt(int32_t a, int32_t b);
uint32_t MaxCardinal(uint32_t a, uint32_t b);
float MinFloat(float a, float b);
float MaxFloat(float a, float b);

// Integer conversion without error reporting: leading blanks, optional sign,
// decimal, or hexadecimal after "$" or "0x"; stops at the first character
// that does not fit; no digits give 0.
int32_t ValInt(const std::string& text);
std::string IntToText(int64_t value);
std::string Int64ToText(int64_t value);
std::string BoolToText(uint8_t flag);

// Skips leading delimiters, returns the word up to the next delimiter and
// leaves in text what follows that one delimiter (empty at the end).
std::string CutWord(std::string& text, char delimiter);
int32_t CountChar(const std::string& text, char c);
void RemoveChar(char c, std::string& text);

// Files (not folders) in folder matching mask ("*" and "?" wildcards, case
// ignored); entries are folder + "\" + name when withPath is set. The
// folder is a system path (backslashes allowed, resolved case-insensitively).
std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask,
                                   bool withPath);

// text safe to print on a terminal: control bytes (0x00-0x1F, 0x7F) and
// the UTF-8 forms of the C1 controls (U+0080-U+009F, which terminals obey)
// become "\xHH"; everything else, UTF-8 letters included, is kept.
// Inline, so the readers' fuzz programs need no more of this unit.
inline std::string EscapeControls(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  auto hex = [&](unsigned char c) {
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 15];
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c < 0x20 || c == 0x7F) {
      hex(c);
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
      hex(c);
      hex(next);
      ++i;
    } else {
      out += char(c);
    }
  }
  return out;
}

std::string PadLeft(int32_t width, char fill, const std::string& text);
// value as exactly digits decimal digits, padded with "0": a label made for
// that many shows a larger value as all nines and a negative one as zeros,
// never wider than it was laid out for. digits 1..18.
std::string FixedDigits(int64_t value, int32_t digits);
std::string PadRight(int32_t width, char fill, const std::string& text);
bool IsCommentLine(const std::string& text);
std::string TrimSpaces(const std::string& text);
int64_t HexToInt64(const std::string& text);
std::string InsertText(const std::string& inserted, const std::string& target, int32_t position);
std::string DeleteText(const std::string& text, int32_t position, int32_t count);
// Days as "hh:mm:ss", hours padded to at least two digits.
std::string FormatDuration(double days);

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
bool PointInRect(int32_t x, int32_t y, const TRect& rect);
float PointDistance(float x1, float y1, float x2, float y2);
float Hypot(float a, float b);
float VectorAngle(float x, float y);
bool NearlyEqual(float tolerance, float a, float b);

// Size in bytes of the file at a system path; -1 when it cannot be opened.
int64_t FileSize64(const std::string& path);

// Releases a device object and empties the reference.
template <typename T>
void ReleaseInterface(T*& ref) {
  if (ref) {
    ref->Release();
    ref = nullptr;
  }
}

// True when WORMDRIFT_DEVELOPER=1: the texture table then keeps the source
// pictures it converts and the options tool offers its separate-level option.
bool IsDeveloperMachine();
