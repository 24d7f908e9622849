// uUtil: the small helpers and the shared generator. Everything here is a
// pure function of its arguments except Random (RandSeed), ListFiles and
// FileSize64 (the file system, reached through platform/Files).
#include "core/uUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <system_error>

#include "platform/Files.h"
#include "platform/System.h"

// [SECTION] Random

uint32_t RandSeed = 0;
uint32_t PresentationSeed = 0;

// One step of a generator's state; every draw of both goes through here.
static uint32_t NextSeed(uint32_t& state) {
  state = state * 134775813u + 1u;
  return state;
}

static uint32_t Below(uint32_t& state, uint32_t n) {
  return static_cast<uint32_t>((static_cast<uint64_t>(NextSeed(state)) * n) >> 32);
}

static double Fraction(uint32_t& state) {
  return static_cast<double>(NextSeed(state)) / 4294967296.0;
}

uint32_t Random(uint32_t n) { return Below(RandSeed, n); }
double Random() { return Fraction(RandSeed); }
uint32_t PresentationRandom(uint32_t n) { return Below(PresentationSeed, n); }
double PresentationRandom() { return Fraction(PresentationSeed); }

void ResetGenerators() { RandSeed = PresentationSeed = 0; }

// [SECTION] Numbers

int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }
uint32_t MaxCardinal(uint32_t a, uint32_t b) { return a > b ? a : b; }
float MinFloat(float a, float b) { return a < b ? a : b; }
float MaxFloat(float a, float b) { return a > b ? a : b; }

static int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal values past the 32-bit range saturate; hexadecimal ones keep their
// low 32 bits, so "$FFFFFFFF" is -1 as a bit pattern should be.
int32_t ValInt(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;  // blanks are spaces only, as in the settings file
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < n && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (hex) {
    uint32_t value = 0;
    for (; i < n && HexDigitValue(text[i]) >= 0; ++i)
      value = value * 16u + static_cast<uint32_t>(HexDigitValue(text[i]));
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
  }
  int64_t value = 0;
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) value = limit;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

std::string IntToText(int64_t value) { return std::to_string(value); }
std::string Int64ToText(int64_t value) { return std::to_string(value); }
std::string BoolToText(uint8_t flag) { return flag != 0 ? "true" : "false"; }

// Right to left, each character's place in the alphabet minus one; wraps
// modulo 2^64 rather than overflowing on long texts.
int64_t HexToInt64(const std::string& text) {
  static constexpr char kAlphabet[] = "0123456789ABCDEF";
  uint64_t result = 0;
  uint64_t weight = 1;
  for (size_t k = text.size(); k-- > 0;) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
    int64_t digit = -1;
    for (int d = 0; d < 16; ++d)
      if (kAlphabet[d] == c) digit = d;
    result += static_cast<uint64_t>(digit) * weight;
    weight *= 16u;
  }
  return static_cast<int64_t>(result);
}

// [SECTION] Texts

std::string CutWord(std::string& text, char delimiter) {
  size_t start = 0;
  while (start < text.size() && text[start] == delimiter) ++start;
  const size_t end = text.find(delimiter, start);
  if (end == std::string::npos) {
    std::string word = text.substr(start);
    text.clear();
    return word;
  }
  std::string word = text.substr(start, end - start);
  text.erase(0, end + 1);
  return word;
}

int32_t CountChar(const std::string& text, char c) {
  return static_cast<int32_t>(std::count(text.begin(), text.end(), c));
}

void RemoveChar(char c, std::string& text) { std::erase(text, c); }

std::string PadLeft(int32_t width, char fill, const std::string& text) {
  if (static_cast<int64_t>(text.size()) >= width) return text;
  return std::string(static_cast<size_t>(width) - text.size(), fill) + text;
}

std::string PadRight(int32_t width, char fill, const std::string& text) {
  if (static_cast<int64_t>(text.size()) >= width) return text;
  return text + std::string(static_cast<size_t>(width) - text.size(), fill);
}

bool IsCommentLine(const std::string& text) {
  return text.empty() || text[0] == ';' || (text.size() >= 2 && text[0] == '/' && text[1] == '/');
}

std::string TrimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Positions before 1 insert at the front, positions past the end append.
std::string InsertText(const std::string& inserted, const std::string& target, int32_t position) {
  const int64_t at = std::clamp<int64_t>(position, 1, static_cast<int64_t>(target.size()) + 1) - 1;
  std::string result = target;
  result.insert(static_cast<size_t>(at), inserted);
  return result;
}

// Positions outside the text and counts below 1 change nothing; the count
// is cut at the end of the text.
std::string DeleteText(const std::string& text, int32_t position, int32_t count) {
  if (position < 1 || static_cast<int64_t>(position) > static_cast<int64_t>(text.size()) ||
      count < 1)
    return text;
  std::string result = text;
  result.erase(static_cast<size_t>(position - 1), static_cast<size_t>(count));
  return result;
}

// Durations that are not finite or beyond any playing time give "00:00:00"
// or are clamped, never undefined conversions.
std::string FixedDigits(int64_t value, int32_t digits) {
  digits = std::clamp(digits, 1, 18);
  int64_t largest = 9;
  for (int32_t i = 1; i < digits; ++i) largest = largest * 10 + 9;
  return PadLeft(digits, '0', IntToText(std::clamp<int64_t>(value, 0, largest)));
}

std::string FormatDuration(double days) {
  double seconds = std::trunc(days * 24.0 * 3600.0);
  if (!std::isfinite(seconds)) seconds = 0.0;
  seconds = std::clamp(seconds, -9.0e15, 9.0e15);
  const int64_t s = static_cast<int64_t>(seconds);
  return PadLeft(2, '0', IntToText(s / 3600)) + ":" + PadLeft(2, '0', IntToText((s / 60) % 60)) +
         ":" + PadLeft(2, '0', IntToText(s % 60));
}

// [SECTION] Geometry

bool PointInRect(int32_t x, int32_t y, const TRect& rect) {
  return x >= rect.Left && x <= rect.Right && y >= rect.Top && y <= rect.Bottom;
}

float PointDistance(float x1, float y1, float x2, float y2) { return Hypot(x2 - x1, y2 - y1); }

float Hypot(float a, float b) { return std::sqrt(a * a + b * b); }

float VectorAngle(float x, float y) {
  if (x == 0.0f) return y > 0.0f ? std::numbers::pi_v<float> / 2 : -std::numbers::pi_v<float> / 2;
  return std::atan2(y, x);
}

bool NearlyEqual(float tolerance, float a, float b) { return std::fabs(b - a) <= tolerance; }

// [SECTION] Files

// Case-insensitive match of "*" (any run) and "?" (one character).
static bool MaskMatches(const std::string& mask, const std::string& name) {
  auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  size_t m = 0, s = 0, starM = std::string::npos, starS = 0;
  while (s < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[s]))) {
      ++m;
      ++s;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starS = s;
    } else if (starM != std::string::npos) {
      m = starM + 1;
      s = ++starS;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// The current directory is left alone: the folder is searched by its
// resolved path. Names come sorted without regard to case, the order the
// game's own file system yields them in, so lists are the same on every
// machine. A missing or unreadable folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& mask,
                                   bool withPath) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(ResolvePath(folder), ec);
  if (ec) return names;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    std::string name = it->path().filename().string();
    if (MaskMatches(mask, name)) names.push_back(std::move(name));
  }
  auto lowered = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    const std::string la = lowered(a), lb = lowered(b);
    return la != lb ? la < lb : a < b;
  });
  if (withPath)
    for (std::string& name : names) name = folder + "\\" + name;
  return names;
}

// Folders and anything else that is not a readable file give -1.
int64_t FileSize64(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(ResolvePath(path), ec);
  if (ec) return -1;
  return static_cast<int64_t>(size);
}

bool IsDeveloperMachine() { return PlatformIsDeveloperMachine(); }
