// FontSheet: the look-at pictures. See FontSheet.h.
#include "FontSheet.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/Files.h"

namespace fontgen {

namespace {

// An RGBA picture, top row first.
struct Image {
  int W = 0, H = 0;
  std::vector<uint8_t> Rgba;
  Image(int w, int h) : W(w), H(h), Rgba(static_cast<size_t>(w) * h * 4, 255) {}
  uint8_t* At(int x, int y) { return &Rgba[(static_cast<size_t>(y) * W + x) * 4]; }
};

void FillGradient(Image& img, int x0, int y0, int w, int h, Argb left, Argb right) {
  for (int y = std::max(0, y0); y < std::min(img.H, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(img.W, x0 + w); ++x) {
      float t = w > 1 ? float(x - x0) / (w - 1) : 0;
      uint8_t* p = img.At(x, y);
      p[0] = static_cast<uint8_t>(std::lround((left.R() + (right.R() - left.R()) * t) * 255));
      p[1] = static_cast<uint8_t>(std::lround((left.G() + (right.G() - left.G()) * t) * 255));
      p[2] = static_cast<uint8_t>(std::lround((left.B() + (right.B() - left.B()) * t) * 255));
      p[3] = 255;
    }
}

void Checker(Image& img, int x0, int y0, int w, int h) {
  for (int y = std::max(0, y0); y < std::min(img.H, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(img.W, x0 + w); ++x) {
      uint8_t v = (((x - x0) / 8 + (y - y0) / 8) % 2) ? 150 : 105;
      uint8_t* p = img.At(x, y);
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
}

// Draws text with its top-left corner at (x, y) as the labels lay it out;
// returns the x after the last letter.
int DrawText(Image& img, const BuiltFont& f, const std::string& text, int x, int y, int spacing,
             Argb tint) {
  const int side = f.Picture.Side;
  for (char c : text) {
    size_t k = f.Recipe.Chars.find(c);
    if (k == std::string::npos) continue;
    const GlyphImage& g = f.Raster.Glyphs[k];
    const GlyphPlace& pl = f.Picture.Places[k];
    for (int gy = 0; gy < g.H; ++gy)
      for (int gx = 0; gx < g.W; ++gx) {
        int dx = x + gx, dy = y + g.YOffset + gy;
        if (dx < 0 || dy < 0 || dx >= img.W || dy >= img.H) continue;
        const uint8_t* s = &f.Picture.Bgra[(static_cast<size_t>(pl.Y + gy) * side + pl.X + gx) * 4];
        float a = s[3] / 255.0f * tint.A();
        if (a <= 0) continue;
        uint8_t* d = img.At(dx, dy);
        const float src[3] = {s[2] / 255.0f * tint.R(), s[1] / 255.0f * tint.G(),
                              s[0] / 255.0f * tint.B()};
        for (int ch = 0; ch < 3; ++ch)
          d[ch] = static_cast<uint8_t>(std::lround(src[ch] * 255 * a + d[ch] * (1 - a)));
      }
    x += g.W + spacing;
  }
  return x;
}

int TextWidth(const BuiltFont& f, const std::string& text, int spacing) {
  int w = 0, n = 0;
  for (char c : text) {
    size_t k = f.Recipe.Chars.find(c);
    if (k == std::string::npos) continue;
    w += f.Raster.Glyphs[k].W;
    ++n;
  }
  return n > 0 ? w + spacing * (n - 1) : 0;
}

// Nearest-neighbour enlargement of a part of src into dst at (x, y).
void Enlarge(Image& dst, const Image& src, int sx, int sy, int sw, int sh, int factor, int x,
             int y) {
  for (int yy = 0; yy < sh * factor; ++yy)
    for (int xx = 0; xx < sw * factor; ++xx) {
      int dx = x + xx, dy = y + yy;
      int px = sx + xx / factor, py = sy + yy / factor;
      if (dx >= dst.W || dy >= dst.H || px >= src.W || py >= src.H) continue;
      std::copy_n(const_cast<Image&>(src).At(px, py), 4, dst.At(dx, dy));
    }
}

void AppendPng(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void FlushPng(png_structp) {}

bool WritePng(const std::string& path, const Image& img, std::string& error) {
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot encode \"" + path + "\"";
    return false;
  }
  png_set_write_fn(png, &bytes, AppendPng, FlushPng);
  png_set_IHDR(png, info, static_cast<png_uint_32>(img.W), static_cast<png_uint_32>(img.H), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < img.H; ++y)
    png_write_row(png, const_cast<png_bytep>(&img.Rgba[static_cast<size_t>(y) * img.W * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  try {
    WriteFileReplacing(path, bytes, "fontgen");
  } catch (const TFileError& e) {
    error = e.Message;
    return false;
  }
  return true;
}

// The character list cut into lines of at most perLine characters.
std::vector<std::string> CharLines(const std::string& chars, size_t perLine) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < chars.size(); i += perLine) lines.push_back(chars.substr(i, perLine));
  return lines;
}

constexpr int SheetWidth = 1000;
constexpr int Margin = 12;

// One background band with the character set and the samples; returns its
// height. With img null only measures.
int DrawBand(Image* img, const BuiltFont& f, const SheetBack& back, int y) {
  const int lh = f.Raster.LineHeight;
  std::vector<std::string> lines = CharLines(f.Recipe.Chars, f.Recipe.Size > 22 ? 32 : 48);
  lines.insert(lines.end(), f.Recipe.Samples.begin(), f.Recipe.Samples.end());
  const int h = Margin * 2 + static_cast<int>(lines.size()) * lh;
  if (img) {
    FillGradient(*img, 0, y, SheetWidth, h, back.Left, back.Right);
    int ly = y + Margin;
    for (const std::string& s : lines) {
      DrawText(*img, f, s, Margin, ly, f.Recipe.SheetSpacing, back.Tint);
      ly += lh;
    }
  }
  return h;
}

bool WriteOneSheet(const BuiltFont& f, const BuiltFont* cap, const std::string& path,
                   std::string& error) {
  const int capH = cap ? cap->Raster.LineHeight + 8 : 8;
  std::vector<SheetBack> backs = f.Recipe.Backs;
  if (backs.empty()) backs.push_back({Argb{0xFFFFFFFF}, Argb{0xFFFFFFFF}, Argb{0xFFFFFFFF}});
  int h = capH;
  for (const SheetBack& b : backs) h += DrawBand(nullptr, f, b, 0);
  const int zoom = 3;
  const int zoomH = (f.Raster.LineHeight + 2 * Margin) * zoom;
  const int side = f.Picture.Side;
  h += 8 + zoomH + 8 + side + Margin;
  Image img(SheetWidth, h);
  FillGradient(img, 0, 0, SheetWidth, h, Argb{0xFFF4F4F4}, Argb{0xFFF4F4F4});
  if (cap) {
    std::string title =
        f.Recipe.Name + ": " + f.Recipe.Face + ", " + std::to_string(f.Recipe.Size) + " px, line " +
        std::to_string(f.Raster.LineHeight) + ", picture " + std::to_string(side) + " x " +
        std::to_string(side) + ", spacing " + std::to_string(f.Recipe.SheetSpacing);
    DrawText(img, *cap, title, Margin, 4, -2, Argb{0xFFFFFFFF});
  }
  int y = capH;
  const int firstBand = y;
  for (const SheetBack& b : backs) y += DrawBand(&img, f, b, y);
  // The first sample line of every background, enlarged, to judge the
  // pixels themselves.
  y += 8;
  {
    const std::string probe =
        f.Recipe.Samples.empty() ? f.Recipe.Chars.substr(0, 20) : f.Recipe.Samples.front();
    int x = Margin;
    int by = firstBand;
    for (const SheetBack& b : backs) {
      int bandH = DrawBand(nullptr, f, b, 0);
      int lines = static_cast<int>(CharLines(f.Recipe.Chars, f.Recipe.Size > 22 ? 32 : 48).size());
      int sy = by + Margin + lines * f.Raster.LineHeight - Margin / 2;
      int sw =
          std::min(TextWidth(f, probe, f.Recipe.SheetSpacing) + Margin, (SheetWidth - x) / zoom);
      if (sw <= 0) break;
      Enlarge(img, Image(img), Margin / 2, sy, sw, f.Raster.LineHeight + Margin, zoom, x, y);
      x += sw * zoom + 8;
      by += bandH;
      if (x > SheetWidth - 60) break;
    }
  }
  y += zoomH + 8;
  // The picture itself over a checkerboard.
  Checker(img, Margin, y, side, side);
  for (int py = 0; py < side; ++py)
    for (int px = 0; px < side && Margin + px < SheetWidth; ++px) {
      const uint8_t* s = &f.Picture.Bgra[(static_cast<size_t>(py) * side + px) * 4];
      uint8_t* d = img.At(Margin + px, y + py);
      float a = s[3] / 255.0f;
      d[0] = static_cast<uint8_t>(std::lround(s[2] * a + d[0] * (1 - a)));
      d[1] = static_cast<uint8_t>(std::lround(s[1] * a + d[1] * (1 - a)));
      d[2] = static_cast<uint8_t>(std::lround(s[0] * a + d[2] * (1 - a)));
    }
  return WritePng(path, img, error);
}

}  // namespace

bool WriteFontSheets(const std::vector<BuiltFont>& fonts, const std::string& captionFont,
                     const std::string& dir, std::string& error) {
  const BuiltFont* cap = nullptr;
  for (const BuiltFont& f : fonts)
    if (f.Recipe.Name == captionFont) cap = &f;
  for (const BuiltFont& f : fonts)
    if (!WriteOneSheet(f, cap, dir + "/" + f.Recipe.Name + ".png", error)) return false;

  // Overview: every font's samples on each of its backgrounds, side by side.
  const int colW = SheetWidth / 2;
  int h = 0;
  for (const BuiltFont& f : fonts) {
    int lines = static_cast<int>(std::max<size_t>(1, f.Recipe.Samples.size()));
    h += (cap ? cap->Raster.LineHeight : 0) + lines * f.Raster.LineHeight * 2 + 3 * Margin;
  }
  Image img(SheetWidth, h);
  FillGradient(img, 0, 0, SheetWidth, h, Argb{0xFFF4F4F4}, Argb{0xFFF4F4F4});
  int y = 0;
  for (const BuiltFont& f : fonts) {
    if (cap) {
      DrawText(img, *cap, f.Recipe.Name, Margin, y + 2, -2, Argb{0xFFFFFFFF});
      y += cap->Raster.LineHeight;
    }
    std::vector<SheetBack> backs = f.Recipe.Backs;
    if (backs.empty()) backs.push_back({Argb{0xFFFFFFFF}, Argb{0xFFFFFFFF}, Argb{0xFFFFFFFF}});
    int lines = static_cast<int>(std::max<size_t>(1, f.Recipe.Samples.size()));
    int bandH = lines * f.Raster.LineHeight * 2 + 2 * Margin;
    for (size_t b = 0; b < backs.size() && b < 4; ++b) {
      int x0 = static_cast<int>(b % 2) * colW;
      int y0 = y + static_cast<int>(b / 2) * (bandH / 2);
      FillGradient(img, x0, y0, colW, bandH / 2, backs[b].Left, backs[b].Right);
      int ly = y0 + Margin / 2;
      for (const std::string& s : f.Recipe.Samples) {
        DrawText(img, f, s, x0 + Margin, ly, f.Recipe.SheetSpacing, backs[b].Tint);
        ly += f.Raster.LineHeight;
      }
    }
    y += bandH + Margin;
  }
  return WritePng(dir + "/AllFonts.png", img, error);
}

}  // namespace fontgen
