// GlyphRaster: FreeType rasterising and the layer effects. See GlyphRaster.h.
#include "GlyphRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace fontgen {

namespace {

// A coverage map in canvas pixels (0..1), canvas origin at (X0, Y0) in pen
// coordinates: x right from the pen, y down from the baseline.
struct Coverage {
  int X0 = 0, Y0 = 0, W = 0, H = 0;
  std::vector<float> V;
  float At(int x, int y) const {
    x -= X0;
    y -= Y0;
    if (x < 0 || y < 0 || x >= W || y >= H) return 0.0f;
    return V[static_cast<size_t>(y) * W + x];
  }
};

// Owns an FT_Glyph.
struct GlyphDeleter {
  void operator()(FT_GlyphRec_* g) const { FT_Done_Glyph(g); }
};
using GlyphPtr = std::unique_ptr<FT_GlyphRec_, GlyphDeleter>;

// Renders an outline glyph (copied, the source stays) to coverage. With
// radius > 0 the shape is first grown by that many pixels.
bool RenderShape(FT_Library lib, FT_Glyph src, float radius, Coverage& out) {
  FT_Glyph g = nullptr;
  if (FT_Glyph_Copy(src, &g) != 0) return false;
  GlyphPtr owner(g);
  if (radius > 0) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(lib, &stroker) != 0) return false;
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(radius * 64)),
                   FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The outside border encloses the letter grown by the radius, counters
    // shrunk accordingly.
    FT_Error e = FT_Glyph_StrokeBorder(&g, stroker, 0, 1);
    FT_Stroker_Done(stroker);
    owner.release();
    owner.reset(g);
    if (e != 0) return false;
  }
  if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) return false;
  owner.release();
  owner.reset(g);
  auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
  const FT_Bitmap& bm = bg->bitmap;
  out.X0 = bg->left;
  out.Y0 = -bg->top;
  out.W = static_cast<int>(bm.width);
  out.H = static_cast<int>(bm.rows);
  out.V.assign(static_cast<size_t>(out.W) * out.H, 0.0f);
  for (int y = 0; y < out.H; ++y)
    for (int x = 0; x < out.W; ++x)
      out.V[static_cast<size_t>(y) * out.W + x] = bm.buffer[y * bm.pitch + x] / 255.0f;
  return true;
}

// Re-frames coverage onto the canvas rectangle, moved by (dx, dy).
Coverage Reframe(const Coverage& c, int x0, int y0, int w, int h, int dx = 0, int dy = 0) {
  Coverage r;
  r.X0 = x0;
  r.Y0 = y0;
  r.W = w;
  r.H = h;
  r.V.assign(static_cast<size_t>(w) * h, 0.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      r.V[static_cast<size_t>(y) * w + x] = c.At(x0 + x - dx, y0 + y - dy);
  return r;
}

// Two passes of a separable box blur of the given radius: a soft, bounded
// spread of at most 2 x radius pixels.
void Blur(Coverage& c, int radius) {
  if (radius <= 0) return;
  std::vector<float> tmp(c.V.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x) {
        float s = 0;
        for (int k = -radius; k <= radius; ++k) {
          int xx = x + k;
          if (xx >= 0 && xx < c.W) s += c.V[static_cast<size_t>(y) * c.W + xx];
        }
        tmp[static_cast<size_t>(y) * c.W + x] = s / (2 * radius + 1);
      }
    for (int y = 0; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x) {
        float s = 0;
        for (int k = -radius; k <= radius; ++k) {
          int yy = y + k;
          if (yy >= 0 && yy < c.H) s += tmp[static_cast<size_t>(yy) * c.W + x];
        }
        c.V[static_cast<size_t>(y) * c.W + x] = s / (2 * radius + 1);
      }
  }
}

struct Premul {
  float R = 0, G = 0, B = 0, A = 0;
};

// Paints colour c at coverage cov over the premultiplied pixel p.
void Over(Premul& p, float r, float g, float b, float a, float cov) {
  float sa = a * cov;
  p.R = r * sa + p.R * (1 - sa);
  p.G = g * sa + p.G * (1 - sa);
  p.B = b * sa + p.B * (1 - sa);
  p.A = sa + p.A * (1 - sa);
}

// Alpha from which ink may widen a glyph's cell beyond its padded advance.
constexpr uint8_t VisibleAlpha = 24;

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

struct Library {
  FT_Library Lib = nullptr;
  FT_Face Face = nullptr;
  ~Library() {
    if (Face) FT_Done_Face(Face);
    if (Lib) FT_Done_FreeType(Lib);
  }
};

// Loads char c hinted (vertical hinting only, so stems and the baseline sit
// on whole pixels while shapes keep their widths) and optionally emboldened.
bool LoadGlyph(FT_Face face, char c, float embolden, GlyphPtr& glyph, int& advance) {
  FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(c));
  if (index == 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  int extra = 0;
  if (embolden > 0) {
    FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(std::lround(embolden * 64)));
    extra = static_cast<int>(std::lround(embolden));
  }
  advance = static_cast<int>((slot->advance.x + 32) >> 6) + extra;
  FT_Glyph g = nullptr;
  if (FT_Get_Glyph(slot, &g) != 0) return false;
  glyph.reset(g);
  return true;
}

}  // namespace

bool RasterizeFont(const FontRecipe& recipe, const std::string& facePath, RasterFont& out,
                   std::string& error) {
  const std::string who = recipe.Name + ": ";
  Library ft;
  if (FT_Init_FreeType(&ft.Lib) != 0) {
    error = who + "FreeType could not be started";
    return false;
  }
  if (FT_New_Face(ft.Lib, facePath.c_str(), 0, &ft.Face) != 0) {
    error = who + "cannot read the font face \"" + facePath + "\"";
    return false;
  }
  if (FT_Select_Charmap(ft.Face, FT_ENCODING_UNICODE) != 0 ||
      FT_Set_Pixel_Sizes(ft.Face, 0, static_cast<FT_UInt>(recipe.Size)) != 0) {
    error = who + "the face \"" + facePath + "\" has no Unicode map or cannot be sized";
    return false;
  }

  // The text band: from the top of the tallest ascender to the lowest
  // descender of plain letters, centred in the line box.
  int bandTop = 0, bandBottom = 0;
  for (char c : std::string("Hbdfhklg jpqy")) {
    GlyphPtr g;
    int adv = 0;
    if (!LoadGlyph(ft.Face, c, recipe.Embolden, g, adv)) continue;
    FT_BBox box;
    FT_Glyph_Get_CBox(g.get(), FT_GLYPH_BBOX_PIXELS, &box);
    if (box.yMax > box.yMin) {
      bandTop = std::max(bandTop, static_cast<int>(box.yMax));
      bandBottom = std::max(bandBottom, static_cast<int>(-box.yMin));
    }
  }
  const int band = bandTop + bandBottom;
  out.Name = recipe.Name;
  out.LineHeight = recipe.LineHeight;
  out.Baseline = (recipe.LineHeight - band + 1) / 2 + bandTop;

  // Colours of the layers, bottom first; the outermost one also colours the
  // transparent texels, so linear filtering blends into the rim, not black.
  const Argb edge = recipe.Drop.On      ? recipe.Drop.Color
                    : recipe.Glow.On    ? recipe.Glow.Color
                    : recipe.Outline.On ? recipe.Outline.Color
                                        : recipe.FillBottom;
  out.EdgeColor = edge.Value & 0x00FFFFFF;
  const float gamma = 1.0f / recipe.Gamma;
  auto shape = [&](float cov) { return cov <= 0 ? 0.0f : std::pow(cov, gamma); };

  out.Glyphs.clear();
  for (char c : recipe.Chars) {
    GlyphPtr g;
    int adv = 0;
    if (!LoadGlyph(ft.Face, c, recipe.Embolden, g, adv)) {
      error = who + "the face \"" + facePath + "\" has no glyph for '" + std::string(1, c) + "'";
      return false;
    }
    Coverage fill, rim, glow;
    bool ok = RenderShape(ft.Lib, g.get(), 0, fill);
    if (ok && recipe.Outline.On) ok = RenderShape(ft.Lib, g.get(), recipe.Outline.Radius, rim);
    if (ok && recipe.Glow.On) ok = RenderShape(ft.Lib, g.get(), recipe.Glow.Radius, glow);
    if (!ok) {
      error = who + "FreeType failed to draw '" + std::string(1, c) + "'";
      return false;
    }

    // Canvas: everything any layer may touch, and the advance with its pad.
    int x0 = -recipe.Pad, x1 = adv + recipe.Pad, y0 = -bandTop, y1 = bandBottom;
    auto include = [&](const Coverage& cv, int grow, int dx, int dy) {
      if (cv.W == 0 || cv.H == 0) return;
      x0 = std::min(x0, cv.X0 + dx - grow);
      y0 = std::min(y0, cv.Y0 + dy - grow);
      x1 = std::max(x1, cv.X0 + cv.W + dx + grow);
      y1 = std::max(y1, cv.Y0 + cv.H + dy + grow);
    };
    const Coverage& body = recipe.Outline.On ? rim : fill;
    include(fill, 0, 0, 0);
    if (recipe.Outline.On) include(rim, 2 * recipe.Outline.Blur, 0, 0);
    if (recipe.Glow.On) include(glow, 2 * recipe.Glow.Blur, 0, 0);
    if (recipe.Drop.On) include(body, 2 * recipe.Drop.Blur, recipe.Drop.DX, recipe.Drop.DY);
    const int w = x1 - x0, h = y1 - y0;

    std::vector<Premul> px(static_cast<size_t>(w) * h);
    auto paint = [&](Coverage cv, const Argb& col, int blur) {
      Blur(cv, blur);
      for (size_t i = 0; i < px.size(); ++i) {
        float cov = shape(cv.V[i]);
        if (cov > 0) Over(px[i], col.R(), col.G(), col.B(), col.A(), cov);
      }
    };
    if (recipe.Drop.On)
      paint(Reframe(body, x0, y0, w, h, recipe.Drop.DX, recipe.Drop.DY), recipe.Drop.Color,
            recipe.Drop.Blur);
    if (recipe.Glow.On) paint(Reframe(glow, x0, y0, w, h), recipe.Glow.Color, recipe.Glow.Blur);
    if (recipe.Outline.On)
      paint(Reframe(rim, x0, y0, w, h), recipe.Outline.Color, recipe.Outline.Blur);
    {
      // The fill runs from FillTop at the top of the band to FillBottom at
      // the baseline, and stays FillBottom below it.
      Coverage cv = Reframe(fill, x0, y0, w, h);
      for (int y = 0; y < h; ++y) {
        float t = bandTop > 0 ? std::clamp((y0 + y + bandTop + 0.5f) / bandTop, 0.0f, 1.0f) : 1.0f;
        const Argb& a = recipe.FillTop;
        const Argb& b = recipe.FillBottom;
        float r = a.R() + (b.R() - a.R()) * t, gg = a.G() + (b.G() - a.G()) * t;
        float bb = a.B() + (b.B() - a.B()) * t, aa = a.A() + (b.A() - a.A()) * t;
        for (int x = 0; x < w; ++x) {
          float cov = shape(cv.V[static_cast<size_t>(y) * w + x]);
          if (cov > 0) Over(px[static_cast<size_t>(y) * w + x], r, gg, bb, aa, cov);
        }
      }
    }

    // Columns: the advance with its pad, widened only where clearly visible
    // ink lies outside it; faint tails of a glow or shadow beyond are cut,
    // so that they do not loosen the letter spacing.
    int left = -recipe.Pad - x0, right = adv + recipe.Pad - x0;  // [left, right)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (ToByte(px[static_cast<size_t>(y) * w + x].A) >= VisibleAlpha) {
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
    // Rows: the cell keeps only the rows that hold ink.
    auto inked = [&](int x, int y) { return ToByte(px[static_cast<size_t>(y) * w + x].A) != 0; };
    int top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
      for (int x = left; x < right; ++x)
        if (inked(x, y)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (bottom < 0) {
      // No ink (the space): one transparent row just above the baseline.
      top = bottom = std::clamp(-1 - y0, 0, h - 1);
    }

    GlyphImage gi;
    gi.Ch = c;
    gi.W = right - left;
    gi.H = bottom - top + 1;
    gi.YOffset = out.Baseline + y0 + top;
    if (gi.YOffset < 0 || gi.YOffset + gi.H > recipe.LineHeight) {
      error = who + "'" + std::string(1, c) + "' reaches outside the " +
              std::to_string(recipe.LineHeight) + "-pixel line (rows " +
              std::to_string(gi.YOffset) + " to " + std::to_string(gi.YOffset + gi.H - 1) +
              "); give the font a taller line";
      return false;
    }
    gi.Bgra.resize(static_cast<size_t>(gi.W) * gi.H * 4);
    for (int y = 0; y < gi.H; ++y)
      for (int x = 0; x < gi.W; ++x) {
        const Premul& p = px[static_cast<size_t>(y + top) * w + x + left];
        uint8_t* d = &gi.Bgra[(static_cast<size_t>(y) * gi.W + x) * 4];
        uint8_t a = ToByte(p.A);
        if (a == 0) {
          d[0] = edge.Value & 0xFF;
          d[1] = (edge.Value >> 8) & 0xFF;
          d[2] = (edge.Value >> 16) & 0xFF;
        } else {
          d[0] = ToByte(p.B / p.A);
          d[1] = ToByte(p.G / p.A);
          d[2] = ToByte(p.R / p.A);
        }
        d[3] = a;
      }
    out.Glyphs.push_back(std::move(gi));
  }
  return true;
}

}  // namespace fontgen
