// uTexLabels: the label primitives.
#include "render/uTexLabels.h"

#include <algorithm>
#include <cmath>

#include "core/uFrame.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "render/uDebug.h"
#include "render/uStateBlocks.h"
#include "render/uV.h"

namespace {

const char* const InvalidChar = "Invalid char in TIndexedTextureFont.GetLetterRec";

// Writes the two triangles of one glyph whose top-left corner is (x, top).
void EmitGlyph(TVertex5* v, const TLetterRec& l, float x, float top, uint32_t color) {
  const float r = x + l.GlyphW, b = top - l.GlyphH;
  const float q[6][4] = {{x, top, l.U0, l.V0}, {r, top, l.U1, l.V0}, {x, b, l.U0, l.V1},
                         {r, top, l.U1, l.V0}, {x, b, l.U0, l.V1},   {r, b, l.U1, l.V1}};
  for (int i = 0; i < 6; ++i) v[i] = {q[i][0], q[i][1], 0, color, q[i][2], q[i][3]};
}

// Lays out one line from (x, lineTop) into v, six vertices a character;
// lacking characters stay zero and count in missing.
void EmitLine(const TIndexedTextureFont& font, const std::string& line, float x, float lineTop,
              float spacing, uint32_t color, TVertex5* v, bool& missing) {
  for (size_t i = 0; i < line.size(); ++i) {
    const TLetterRec* l = font.FindLetter(line[i]);
    if (l)
      EmitGlyph(v + 6 * i, *l, x, lineTop - l->YOffset, color);
    else
      missing = true;
    x += font.AdvanceOf(line[i]) + spacing;
  }
}

// A size in world units made an even number of pixels, so that a centred
// label's edges stay on pixel boundaries.
float EvenPixels(float value) {
  const int32_t n = WorldToPixels(value);
  return n % 2 != 0 ? PixelsToWorld(static_cast<float>(n + 1)) : value;
}

// SetText of both labels. Nothing when the text is the label's already; an
// empty text is stored as "?" and hides the label, any other shows it.
// Then split, when given, cuts the text into the label's lines, and the
// glyph quads, six vertices a character, are laid out again and uploaded.
template <typename TLabel>
void SetLabelText(TLabel& label, const std::string& text, void (TLabel::*split)() = nullptr) {
  if (text == label.Text) return;
  if (text.empty()) {
    label.Text = "?";
    label.Visible = 0;
  } else {
    label.Text = text;
    label.Visible = 1;
  }
  if (split) (label.*split)();
  label.SetVertexCount(static_cast<int32_t>(label.Text.size()) * 6);
  label.BuildVertices();
  label.RestoreDeviceObjects();
}

void UploadColor(TVisual& label, uint32_t c) {
  TVertex5* v = label.V5();
  for (int32_t i = 0; i < label.VertexCount; ++i) v[i].Color = c;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] TTexLabel

TTexLabel::TTexLabel(TIndexedTextureFont* font, const std::string& text,
                     int32_t letterSpacingPixels) {
  Font = font;
  LetterSpacing = PixelsToWorld(static_cast<float>(letterSpacingPixels));
  Text = text.empty() ? "?" : text;
  Color = 0xFFFFFFFF;
  SetPrimitiveType(D3DPT_TRIANGLELIST);
  SetVertexType(5);
  SetVertexCount(static_cast<int32_t>(Text.size()) * 6);
  BuildVertices();
  CreateVertexBuffer();
  FillVertexBuffer();
  RestoreDeviceObjects();
  StateBlock = BlockAlphaTexture;
}

void TTexLabel::SetText(const std::string& text) { SetLabelText(*this, text); }

void TTexLabel::SetVertexColors(uint32_t c) { UploadColor(*this, c); }

void TTexLabel::SetColor(uint32_t c) {
  if (c == Color) return;
  Color = c;
  SetVertexColors(c);
  FillVertexBuffer();
}

void TTexLabel::SetPixelPos(float x, float y) {
  SetLeft((x - 0.5f) * UnitsPerPixel - HalfWorldWidth);
  SetTop((0.5f - y) * UnitsPerPixel + HalfWorldHeight);
}

void TTexLabel::SetSnappedPos(float x, float y) {
  SnapToPixel(x, y);
  SetLeft(x);
  SetTop(y);
}

void TTexLabel::BuildVertices() {
  if (!Font || Vertices.empty()) return;
  float width = 0, height = 0;
  Font->MeasureText(Text, width, height, LetterSpacing);
  SetWidth(width);
  SetHeight(height);
  std::fill(Vertices.begin(), Vertices.end(), 0);
  bool missing = false;
  EmitLine(*Font, Text, -width / 2, height / 2, LetterSpacing, Color, V5(), missing);
  if (missing) ReportError(InvalidChar);
}

void TTexLabel::PrepareRender() {
  SetStream();
  ASB(Block(static_cast<int32_t>(StateBlock)));
  ST(0, Font ? Font->FontTexture : nullptr);
  SetWorld(true);
}

void TTexLabel::DrawPrimitives() { DrawAll(); }

std::string TTexLabel::ClassName() const { return "TTexLabel"; }

// ---------------------------------------------------------------------------
// [SECTION] TTexLabelEx

TTexLabelEx::TTexLabelEx(const TTexLabelExParams& params) {
  Font = params.Font;
  LetterSpacing = PixelsToWorld(static_cast<float>(params.LetterSpacing));
  LineSpacing = PixelsToWorld(static_cast<float>(params.LineSpacing));
  HAlign = params.HAlign;
  VAlign = params.VAlign;
  Text = params.Text.empty() ? "?" : params.Text;
  SplitLines();
  SetPrimitiveType(D3DPT_TRIANGLELIST);
  SetVertexType(5);
  SetVertexCount(static_cast<int32_t>(Text.size()) * 6);
  PixelSnap = 1;
  BuildVertices();
  CreateVertexBuffer();
  FillVertexBuffer();
  RestoreDeviceObjects();
  StateBlock = BlockAlphaTexture;
}

void TTexLabelEx::SetText(const std::string& text) {
  SetLabelText(*this, text, &TTexLabelEx::SplitLines);
}

void TTexLabelEx::SplitLines() {
  LineCount = std::min(CountChar(Text, '\n') + 1, MaxLines);
  std::string rest = Text;
  for (int32_t i = 0; i < MaxLines; ++i)
    Lines[i] = i < LineCount ? CutWord(rest, '\n') : std::string();
}

void TTexLabelEx::BuildVertices() {
  if (!Font || Vertices.empty()) return;
  const float lineHeight = PixelsToWorld(static_cast<float>(Font->LineHeight));
  float lineWidths[MaxLines] = {};
  float width = 0;
  for (int32_t i = 0; i < LineCount; ++i) {
    float h = 0;
    Font->MeasureText(Lines[i], lineWidths[i], h, LetterSpacing);
    width = std::max(width, lineWidths[i]);
  }
  float height =
      lineHeight * static_cast<float>(LineCount) + static_cast<float>(LineCount - 1) * LineSpacing;
  if (PixelSnap) {
    width = EvenPixels(width);
    height = EvenPixels(height);
  }
  SetWidth(width);
  SetHeight(height);
  float top = VAlign == 1 ? height : VAlign == 2 ? 0 : height / 2;
  std::fill(Vertices.begin(), Vertices.end(), 0);
  TVertex5* v = V5();
  size_t used = 0;  // characters laid out so far
  bool missing = false;
  for (int32_t i = 0; i < LineCount; ++i) {
    const float lw = lineWidths[i];
    float x = HAlign == 1 ? 0 : HAlign == 2 ? -lw : -lw / 2;
    float y = top;
    if (PixelSnap) {
      SnapToPixel(x, y);
      x += HalfPixel;
      y += HalfPixel;
    }
    // The lines hold no more characters than Text, whose line feeds keep
    // their (zero) vertices at the end.
    if ((used + Lines[i].size()) * 6 > size_t(VertexCount)) break;
    EmitLine(*Font, Lines[i], x, y, LetterSpacing, Color, v + 6 * used, missing);
    used += Lines[i].size();
    top -= lineHeight + LineSpacing;
  }
  if (missing) ReportError(InvalidChar);
}

void TTexLabelEx::SetColor(uint32_t c) {
  if (c == Color) return;
  Color = c;
  SetVertexColors(c);
  FillVertexBuffer();
}

void TTexLabelEx::SetVertexColors(uint32_t c) { UploadColor(*this, c); }

void TTexLabelEx::PrepareRender() {
  SetStream();
  ASB(Block(static_cast<int32_t>(StateBlock)));
  if (Scaled) ASB(Block(BlockSmoothing));
  ST(0, Font ? Font->FontTexture : nullptr);
  SetWorld(true);
}

void TTexLabelEx::DrawPrimitives() { DrawAll(); }

std::string TTexLabelEx::ClassName() const { return "TTexLabelEx"; }

// ---------------------------------------------------------------------------
// [SECTION] TMapTexLabel

TMapTexLabel::TMapTexLabel(TIndexedTextureFont* font, const std::string& text,
                           int32_t letterSpacingPixels)
    : TTexLabel(font, text, letterSpacingPixels) {}

void TMapTexLabel::UpdatePlacement() { PlaceAtMapPosition(*this, MapX, MapY); }

// At or past the end rather than exactly at it: a label whose fade was set
// up late still goes.
void TMapTexLabel::Step() {
  FadeAge = Age - FadeStart;
  if (FadeAge >= FadeSteps) Dead = 1;
}

void TMapTexLabel::PrepareRender() {
  UpdatePlacement();
  if (FadeAge >= 0) {
    StateBlock = BlockFadingTexture;
    const float alpha =
        FadeSteps > 0 ? static_cast<float>(FadeSteps - FadeAge) / static_cast<float>(FadeSteps)
                      : 0.0f;
    SetColor(WithAlpha(0xFFFFFF, std::clamp(alpha, 0.0f, 1.0f)));
  }
  TTexLabel::PrepareRender();
  if (!MapViewAtNaturalZoom()) ASB(Block(BlockSmoothing));
}

std::string TMapTexLabel::ClassName() const { return "TMapTexLabel"; }
