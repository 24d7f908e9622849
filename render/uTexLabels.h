// uTexLabels: text as textured triangles, six vertices a character, one
// vertex buffer, one texture and one draw call per label. TTexLabel is one
// line built around its own origin; TTexLabelEx several lines with
// alignment and pixel snapping; TMapTexLabel a line attached to a map
// position that fades out and removes itself.
//
// A character the font lacks is reported once per label text ("Invalid
// char in TIndexedTextureFont.GetLetterRec") and laid out as a blank as
// wide as the font's space; the other characters keep their places.
// Depends on: uVisual, uITF, uV, uDebug, uStateBlocks, uUtil (CutWord).
#pragma once

#include <cstdint>
#include <string>

#include "render/uITF.h"
#include "render/uStateBlocks.h"
#include "render/uVisual.h"

class TTexLabel : public TVisual {
 public:
  std::string Text;
  TIndexedTextureFont* Font = nullptr;
  float LetterSpacing = 0;  // world units between letters
  uint32_t StateBlock = BlockAlphaTexture;
  uint32_t Color = 0xFFFFFFFF;

  // An empty text is stored as "?".
  TTexLabel(TIndexedTextureFont* font, const std::string& text, int32_t letterSpacingPixels);

  // Nothing when equal to Text. An empty text stores "?" and hides the
  // label; any other shows it. Rebuilds and uploads.
  void SetText(const std::string& text);

  virtual void SetVertexColors(uint32_t c);  // 18
  virtual void SetColor(uint32_t c);         // 19
  // Top-left corner on the outer corner of pixel (x, y).
  virtual void SetPixelPos(float x, float y);    // 20
  virtual void SetSnappedPos(float x, float y);  // 21

  void PrepareRender() override;
  void BuildVertices() override;
  void DrawPrimitives() override;
  std::string ClassName() const override;
};

struct TTexLabelExParams {
  TIndexedTextureFont* Font = nullptr;
  int32_t LetterSpacing = 0;  // pixels, may be negative
  int32_t LineSpacing = 0;    // extra pixels between lines, may be negative
  uint8_t HAlign = 0;         // 0 centred, 1 starts at the origin, 2 ends there
  uint8_t VAlign = 0;         // 0 centred, 1 above the origin, 2 hanging below it
  std::string Text;           // lines separated by line feeds
};

class TTexLabelEx : public TVisual {
 public:
  static constexpr int32_t MaxLines = 256;

  std::string Lines[MaxLines];
  int32_t LineCount = 0;
  std::string Text;
  TIndexedTextureFont* Font = nullptr;
  float LetterSpacing = 0, LineSpacing = 0;  // world units
  uint8_t HAlign = 0, VAlign = 0;
  uint32_t StateBlock = BlockAlphaTexture;
  uint32_t Color = 0;  // BlockAlphaTexture does not use it
  uint8_t PixelSnap = 1;

  explicit TTexLabelEx(const TTexLabelExParams& params);

  // As TTexLabel::SetText, the lines split again before the rebuild.
  void SetText(const std::string& text);
  // Line feeds + 1 lines (at most MaxLines, the rest dropped), cut with
  // CutWord: empty lines move to the end.
  void SplitLines();

  virtual void SetColor(uint32_t c);         // 18
  virtual void SetVertexColors(uint32_t c);  // 19

  void PrepareRender() override;
  void BuildVertices() override;
  void DrawPrimitives() override;
  std::string ClassName() const override;
};

class TMapTexLabel : public TTexLabel {
 public:
  float MapX = 0, MapY = 0;  // map cells
  int32_t FadeStart = 0;     // Age at which fading begins
  int32_t FadeSteps = 0;     // length of the fade in steps
  int32_t FadeAge = -1;      // steps since the fade began; negative before

  TMapTexLabel(TIndexedTextureFont* font, const std::string& text, int32_t letterSpacingPixels);

  virtual void UpdatePlacement();  // 22
  // Dies in the step in which the fade is complete.
  void Step() override;
  void PrepareRender() override;
  std::string ClassName() const override;
};
