// uITF: loading of a texture font and measuring with it.
#include "render/uITF.h"

#include "core/uT.h"
#include "core/uUtil.h"
#include "render/uTFF.h"
#include "render/uTGA.h"
#include "render/uTex.h"
#include "render/uV.h"

namespace {
std::string PicturePath(const std::string& itf) {
  const size_t dot = itf.find_last_of('.');
  const size_t slash = itf.find_last_of("\\/");
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? itf.substr(0, dot) : itf) + ".tga";
}
}  // namespace

TIndexedTextureFont::TIndexedTextureFont(const std::string& path) : FileName(path) {
  RestoreDeviceObjects();
}

TIndexedTextureFont::~TIndexedTextureFont() { ReleaseInterface(FontTexture); }

int32_t TIndexedTextureFont::RestoreDeviceObjects() {
  const std::vector<uint8_t> bytes =
      ReadWholeFile(FileName, "TIndexedTextureFont.RestoreDeviceObjects");
  TITFFile file;
  std::string why;
  if (!DecodeITF(bytes.data(), bytes.size(), file, why))
    throw TFileError{"TIndexedTextureFont.RestoreDeviceObjects: \"" + ShownPath(FileName) + "\" " +
                     why};
  TTexRec rec;
  LoadTextureFile(rec, PicturePath(FileName));
  if (!CheckITFGlyphs(file, rec.Width, rec.Height, why)) {
    ReleaseInterface(rec.Texture);
    throw TFileError{"TIndexedTextureFont.RestoreDeviceObjects: \"" + ShownPath(FileName) + "\" " +
                     why};
  }
  ReleaseInterface(FontTexture);
  FontTexture = rec.Texture;
  PicWidth = rec.Width;
  PicHeight = rec.Height;
  Chars = file.Chars;
  LineHeight = static_cast<uint32_t>(file.LineHeight);
  const float pw = static_cast<float>(PicWidth), ph = static_cast<float>(PicHeight);
  for (size_t k = 0; k < Chars.size(); ++k) {
    const TITFGlyph& g = file.Glyphs[k];
    TLetterRec& l = Letters[k];
    const float x = float(g.X), y = float(g.Y), w = float(g.W), h = float(g.H);
    if (g.Transposed) {
      l.U0 = y / ph, l.V0 = x / pw, l.U1 = (y + h) / ph, l.V1 = (x + w) / pw;
    } else {
      l.U0 = x / pw, l.V0 = y / ph, l.U1 = (x + w) / pw, l.V1 = (y + h) / ph;
    }
    l.GlyphX = PixelsToWorld(x);
    l.GlyphY = PixelsToWorld(y);
    l.GlyphW = PixelsToWorld(w);
    l.GlyphH = PixelsToWorld(h);
    l.YOffset = PixelsToWorld(float(g.YOffset));
  }
  return 0;
}

void TIndexedTextureFont::InvalidateDeviceObjects() {
  Chars.clear();
  ReleaseInterface(FontTexture);
}

const TLetterRec* TIndexedTextureFont::FindLetter(char c) const {
  const size_t p = Chars.find(c);
  return p == std::string::npos ? nullptr : &Letters[p];
}

TLetterRec TIndexedTextureFont::GetLetterRec(char c) const {
  if (const TLetterRec* l = FindLetter(c)) return *l;
  ReportError("Invalid char in TIndexedTextureFont.GetLetterRec");
  return {};
}

float TIndexedTextureFont::AdvanceOf(char c) const {
  if (const TLetterRec* l = FindLetter(c)) return l->GlyphW;
  const TLetterRec* space = FindLetter(' ');
  return space ? space->GlyphW : 0.0f;
}

void TIndexedTextureFont::MeasureText(const std::string& text, float& width, float& height,
                                      float letterSpacing) const {
  if (text.empty()) {
    width = height = 0;
    return;
  }
  height = PixelsToWorld(static_cast<float>(LineHeight));
  width = letterSpacing * static_cast<float>(text.size() - 1);
  for (char c : text) width += AdvanceOf(c);
}

std::string TIndexedTextureFont::ClassName() const { return "TIndexedTextureFont"; }
