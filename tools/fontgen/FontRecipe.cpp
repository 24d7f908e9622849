// FontRecipe: parsing of data/fonts/*.font. See FontRecipe.h for the format.
#include "FontRecipe.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace fontgen {

namespace {

// Splits a line into words; a word in double quotes may hold spaces and the
// escapes \" and \\. Returns false on an unterminated quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words,
                std::vector<bool>& quoted) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string w;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          w += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          w += d;
        }
      }
      if (!closed) return false;
      words.push_back(w);
      quoted.push_back(true);
    } else {
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' &&
             line[j] != '#')
        ++j;
      words.push_back(line.substr(i, j - i));
      quoted.push_back(false);
      i = j;
    }
  }
  return true;
}

// The ranges a recipe's numbers keep to; the texts refusing a number state
// them.
template <typename T>
struct Range {
  T Lo, Hi;
};
constexpr Range<int> SizeRange{6, 96}, LineRange{4, 200}, PadRange{0, 8}, BlurRange{0, 6},
    ShadowOffsetRange{-6, 6}, SpacingRange{-16, 16};
constexpr Range<float> GammaRange{0.25f, 4.0f}, EmboldenRange{0.0f, 3.0f}, RadiusRange{0.25f, 6.0f};

// "lo to hi", each number in its shortest form.
template <typename T>
std::string Between(Range<T> range) {
  char text[64];
  std::snprintf(text, sizeof text, "%g to %g", double(range.Lo), double(range.Hi));
  return text;
}

bool ParseInt(const std::string& s, Range<int> range, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < range.Lo || v > range.Hi) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseFloat(const std::string& s, Range<float> range, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < range.Lo || v > range.Hi) return false;
  out = v;
  return true;
}

bool ParseColor(const std::string& s, Argb& out) {
  if (s.size() != 8) return false;
  uint32_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  out.Value = v;
  return true;
}

}  // namespace

std::string PrintableAscii() {
  std::string s;
  for (int c = 32; c <= 126; ++c) s += static_cast<char>(c);
  return s;
}

std::optional<FontRecipe> ParseFontRecipe(const std::string& text, const std::string& name,
                                          const std::string& path, std::string& error) {
  FontRecipe recipe;
  recipe.Name = name;
  recipe.SourcePath = path;
  bool fillSet = false;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = lineNo > 0 ? path + ":" + std::to_string(lineNo) + ": " + what : path + ": " + what;
    return std::nullopt;
  };

  while (std::getline(in, line)) {
    ++lineNo;
    std::vector<std::string> w;
    std::vector<bool> q;
    if (!SplitWords(line, w, q)) return fail("unterminated quoted text");
    if (w.empty()) continue;
    const std::string& key = w[0];
    const size_t n = w.size() - 1;
    auto want = [&](size_t lo, size_t hi) { return n >= lo && n <= hi; };

    if (key == "face" && want(1, 1)) {
      recipe.Face = w[1];
      if (recipe.Face.find('/') != std::string::npos || recipe.Face.find("..") != std::string::npos)
        return fail("face must be a plain file name, found under the font folders");
    } else if (key == "package" && want(1, 1)) {
      recipe.Package = w[1];
    } else if (key == "size" && want(1, 1)) {
      if (!ParseInt(w[1], SizeRange, recipe.Size))
        return fail("size must be a whole number of pixels from " + Between(SizeRange));
    } else if (key == "line" && want(1, 1)) {
      if (!ParseInt(w[1], LineRange, recipe.LineHeight))
        return fail("line must be a whole number of pixels from " + Between(LineRange));
    } else if (key == "pad" && want(1, 1)) {
      if (!ParseInt(w[1], PadRange, recipe.Pad))
        return fail("pad must be a whole number of pixels from " + Between(PadRange));
    } else if (key == "gamma" && want(1, 1)) {
      if (!ParseFloat(w[1], GammaRange, recipe.Gamma))
        return fail("gamma must be a number from " + Between(GammaRange));
    } else if (key == "embolden" && want(1, 1)) {
      if (!ParseFloat(w[1], EmboldenRange, recipe.Embolden))
        return fail("embolden must be a number of pixels from " + Between(EmboldenRange));
    } else if (key == "chars" && want(1, 1)) {
      if (!q[1] && w[1] == "ascii")
        recipe.Chars = PrintableAscii();
      else if (q[1])
        recipe.Chars = w[1];
      else
        return fail("chars takes ascii or a quoted text");
    } else if (key == "extra" && want(1, 1) && q[1]) {
      recipe.Chars += w[1];
    } else if (key == "fill" && want(1, 2)) {
      if (!ParseColor(w[1], recipe.FillTop)) return fail("fill colour must be AARRGGBB");
      recipe.FillBottom = recipe.FillTop;
      if (n == 2 && !ParseColor(w[2], recipe.FillBottom))
        return fail("fill bottom colour must be AARRGGBB");
      fillSet = true;
    } else if ((key == "outline" || key == "glow") && want(2, 3)) {
      Rim& r = key == "outline" ? recipe.Outline : recipe.Glow;
      r.On = true;
      if (!ParseColor(w[1], r.Color)) return fail(key + " colour must be AARRGGBB");
      if (!ParseFloat(w[2], RadiusRange, r.Radius))
        return fail(key + " radius must be " + Between(RadiusRange) + " pixels");
      if (n == 3 && !ParseInt(w[3], BlurRange, r.Blur))
        return fail(key + " blur must be " + Between(BlurRange) + " pixels");
    } else if (key == "shadow" && want(3, 4)) {
      recipe.Drop.On = true;
      if (!ParseColor(w[1], recipe.Drop.Color)) return fail("shadow colour must be AARRGGBB");
      if (!ParseInt(w[2], ShadowOffsetRange, recipe.Drop.DX) ||
          !ParseInt(w[3], ShadowOffsetRange, recipe.Drop.DY))
        return fail("shadow offset must be " + Between(ShadowOffsetRange) + " pixels each way");
      if (n == 4 && !ParseInt(w[4], BlurRange, recipe.Drop.Blur))
        return fail("shadow blur must be " + Between(BlurRange) + " pixels");
    } else if (key == "spacing" && want(1, 1)) {
      if (!ParseInt(w[1], SpacingRange, recipe.SheetSpacing))
        return fail("spacing must be " + Between(SpacingRange) + " pixels");
    } else if (key == "sample" && want(1, 1) && q[1]) {
      recipe.Samples.push_back(w[1]);
    } else if (key == "back" && (want(1, 2) || want(3, 4))) {
      SheetBack b;
      size_t i = 1;
      if (!ParseColor(w[i++], b.Left)) return fail("back colour must be AARRGGBB");
      b.Right = b.Left;
      if (i <= n && w[i] != "tint" && !ParseColor(w[i++], b.Right))
        return fail("back colour must be AARRGGBB");
      if (i <= n) {
        if (w[i] != "tint" || i + 1 > n || !ParseColor(w[i + 1], b.Tint) || i + 1 != n)
          return fail("back takes one or two colours, then optionally: tint AARRGGBB");
      }
      recipe.Backs.push_back(b);
    } else {
      return fail("unknown line '" + key + "' or wrong number of values");
    }
  }
  lineNo = 0;
  if (recipe.Face.empty()) return fail("no face given");
  if (recipe.Size == 0) return fail("no size given");
  if (recipe.LineHeight == 0) return fail("no line height given");
  if (!fillSet) return fail("no fill colour given");
  if (recipe.Chars.empty()) return fail("no characters given");
  if (static_cast<int>(recipe.Chars.size()) > MaxFontChars)
    return fail("more than " + std::to_string(MaxFontChars) + " characters (" +
                std::to_string(recipe.Chars.size()) + ")");
  for (size_t i = 0; i < recipe.Chars.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(recipe.Chars[i]);
    if (c < 32 || c > 126)
      return fail("character code " + std::to_string(c) + " is not printable ASCII");
    if (recipe.Chars.find(recipe.Chars[i]) != i)
      return fail(std::string("character '") + recipe.Chars[i] + "' given twice");
  }
  return recipe;
}

}  // namespace fontgen
