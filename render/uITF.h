// uITF: TIndexedTextureFont, one bitmap font: the glyph picture as a
// texture and a letter record per character in world units. The eleven
// fonts of the game are created once by the screen root; every device
// reset re-reads the index file and reloads the picture. A damaged or
// missing index or picture is refused with TFileError naming the file.
// Depends on: uTFF, uTex (LoadTextureFile), uV, uBasic, uT.
#pragma once

#include <cstdint>
#include <string>

#include "core/uBasic.h"
#include "platform/Graphics.h"

struct TLetterRec {
  float U0 = 0, V0 = 0, U1 = 0, V1 = 0;  // texture corners of the glyph
  float GlyphX = 0, GlyphY = 0, GlyphW = 0, GlyphH = 0, YOffset = 0;  // world units
};

class TIndexedTextureFont : public TBasic {
 public:
  TLetterRec Letters[256];  // record k belongs to character k + 1 of Chars
  std::string Chars;        // empty while the device objects are invalidated
  IDirect3DTexture8* FontTexture = nullptr;
  uint32_t LineHeight = 0;  // pixels
  int32_t PicWidth = 0, PicHeight = 0;
  std::string FileName;  // the ".itf" path as given

  explicit TIndexedTextureFont(const std::string& path);
  ~TIndexedTextureFont() override;

  int32_t RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;

  // The record of a character, or nullptr when the font lacks it (nothing
  // reported: the labels report once per text).
  const TLetterRec* FindLetter(char c) const;
  // The record of a character; one the font lacks is reported ("Invalid
  // char in TIndexedTextureFont.GetLetterRec") and yields an empty record.
  TLetterRec GetLetterRec(char c) const;
  // World width a character takes: its glyph's, or for one the font lacks
  // the width of the font's space (0 without one).
  float AdvanceOf(char c) const;
  // Slot 7: 0 x 0 for ""; else the line height and the glyph widths plus
  // letterSpacing between letters.
  virtual void MeasureText(const std::string& text, float& width, float& height,
                           float letterSpacing) const;
  std::string ClassName() const override;
};
