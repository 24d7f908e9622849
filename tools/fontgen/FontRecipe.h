// FontRecipe: the description of one texture font, read from a text file of
// data/fonts/ (one "<Name>.font" per font; the name is the output's base
// name). Pure parsing, no FreeType: a bad file yields a message naming the
// file and line and no recipe at all, so nothing is generated from it.
//
// File format: one "key value..." per line, '#' starts a comment outside
// quotes, colours are AARRGGBB hex words (the game's ARGB), lengths pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fontgen {

// A straight (not premultiplied) ARGB colour.
struct Argb {
  uint32_t Value = 0xFF000000;
  float A() const { return ((Value >> 24) & 0xFF) / 255.0f; }
  float R() const { return ((Value >> 16) & 0xFF) / 255.0f; }
  float G() const { return ((Value >> 8) & 0xFF) / 255.0f; }
  float B() const { return (Value & 0xFF) / 255.0f; }
};

// A ring around the letters (outline) or a soft halo (glow): the shape grown
// by Radius pixels, then blurred by Blur pixels.
struct Rim {
  bool On = false;
  Argb Color;
  float Radius = 0;
  int Blur = 0;
};

// The letters' own shape moved by (DX, DY) pixels and blurred, below all.
struct Shadow {
  bool On = false;
  Argb Color;
  int DX = 0, DY = 0;
  int Blur = 0;
};

// A background of the look-at sheet: left to right gradient.
struct SheetBack {
  Argb Left, Right;
  Argb Tint{0xFFFFFFFF};  // vertex colour the text is modulated with
};

struct FontRecipe {
  std::string Name;          // output base name, from the file name
  std::string SourcePath;    // the .font file, for messages
  std::string Face;          // font file name, found under the font folders
  std::string Package;       // Debian package that installs Face
  int Size = 0;              // em size in pixels
  int LineHeight = 0;        // line box in pixels; the text band is centred
  int Pad = 0;               // margin each side inside every advance
  float Gamma = 1.0f;        // coverage^(1/Gamma): above 1 darkens thin stems
  float Embolden = 0.0f;     // pixels added to every stroke
  std::string Chars;         // the characters, in glyph order
  Argb FillTop, FillBottom;  // vertical gradient over the text band
  Rim Outline;
  Rim Glow;
  Shadow Drop;
  // Look-at sheet only.
  int SheetSpacing = 0;              // letter spacing of the samples
  std::vector<std::string> Samples;  // lines shown on every background
  std::vector<SheetBack> Backs;
};

// Parses the text of a .font file. On failure returns nothing and sets
// error to "<path>:<line>: <what>".
std::optional<FontRecipe> ParseFontRecipe(const std::string& text, const std::string& name,
                                          const std::string& path, std::string& error);

// The characters of "ascii": space to tilde, 95 of them.
std::string PrintableAscii();

// Upper limit of usable characters in one font.
constexpr int MaxFontChars = 128;

}  // namespace fontgen
