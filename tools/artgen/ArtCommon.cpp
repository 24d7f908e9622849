// ArtCommon: palette and the shared cartoon helpers.
#include "tools/artgen/ArtCommon.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace art {

namespace {
const Palette* gPalette = nullptr;
}

bool Palette::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open palette \"" + path + "\"";
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string name, hex;
    if (!(words >> name)) continue;
    unsigned value = 0;
    if (!(words >> hex) || hex.size() != 6 || std::sscanf(hex.c_str(), "%6x", &value) != 1 ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      error = path + ":" + std::to_string(lineNo) + ": expected \"name RRGGBB\"";
      return false;
    }
    colours_[name] =
        Rgb{((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0};
  }
  return true;
}

Rgb Palette::operator[](const std::string& name) const {
  auto it = colours_.find(name);
  if (it == colours_.end()) throw std::runtime_error("palette has no colour \"" + name + "\"");
  return it->second;
}

const Palette& Pal() { return *gPalette; }
void SetPalette(const Palette* palette) { gPalette = palette; }

Rgb Mix(Rgb a, Rgb b, double t) {
  return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(Rgb c, double t) { return Mix(c, Rgb{1, 1, 1}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, Rgb{0, 0, 0}, t); }

void SetColor(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }
void SetColor(cairo_t* cr, const char* name, double a) { SetColor(cr, Pal()[name], a); }

namespace {

// Fills the current path (and keeps it) with a radial gradient from light
// at the focus through base at mid to dark at the rim.
void RadialFill(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                double mid, Rgb light, Rgb base, Rgb dark) {
  cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
  cairo_pattern_add_color_stop_rgb(p, 0.0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, mid, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

void LitFill(cairo_t* cr, double cx, double cy, double r, Rgb light, Rgb base, Rgb dark) {
  RadialFill(cr, cx - r * 0.4, cy - r * 0.45, r * 0.1, cx, cy, r * 1.15, 0.45, light, base, dark);
}

void TopFill(cairo_t* cr, double cx, double cy, double r, Rgb light, Rgb base, Rgb dark) {
  RadialFill(cr, cx, cy, r * 0.1, cx, cy, r * 1.1, 0.5, light, base, dark);
}

void InkStroke(cairo_t* cr, double width, double alpha) {
  SetColor(cr, "ink", alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Ball(cairo_t* cr, double cx, double cy, double r, Rgb light, Rgb base, Rgb dark, double ink) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  LitFill(cr, cx, cy, r, light, base, dark);
  if (ink > 0)
    InkStroke(cr, ink);
  else
    cairo_new_path(cr);
}

void Gloss(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx - r * 0.38, cy - r * 0.42);
  cairo_rotate(cr, -0.6);
  cairo_scale(cr, r * 0.32, r * 0.18);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void Sparkle(cairo_t* cr, double cx, double cy, double r, double alpha) {
  if (r <= 0.2) return;
  Glow(cr, cx, cy, r * 0.8, 0.8 * alpha);
  cairo_move_to(cr, cx, cy - r);
  cairo_curve_to(cr, cx + r * 0.08, cy - r * 0.08, cx + r * 0.08, cy - r * 0.08, cx + r, cy);
  cairo_curve_to(cr, cx + r * 0.08, cy + r * 0.08, cx + r * 0.08, cy + r * 0.08, cx, cy + r);
  cairo_curve_to(cr, cx - r * 0.08, cy + r * 0.08, cx - r * 0.08, cy + r * 0.08, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.08, cy - r * 0.08, cx - r * 0.08, cy - r * 0.08, cx, cy - r);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

void CloudMass(cairo_t* cr, double x, double y, double w, double h, double t, double alpha,
               bool edge) {
  // Puffs in unit box coordinates: centre x, centre y, radius (of the height).
  struct Puff {
    double x, y, r, phase;
  };
  static const Puff puffs[] = {
      {0.22, 0.62, 0.30, 0.0}, {0.40, 0.40, 0.34, 0.2}, {0.62, 0.36, 0.32, 0.45},
      {0.80, 0.58, 0.28, 0.7}, {0.50, 0.66, 0.32, 0.9}, {0.30, 0.30, 0.22, 0.35},
      {0.70, 0.70, 0.26, 0.6}, {0.15, 0.40, 0.20, 0.8}, {0.86, 0.38, 0.20, 0.1},
  };
  auto path = [&](double grow) {
    cairo_new_path(cr);
    for (const Puff& p : puffs) {
      double breathe = 1.0 + 0.06 * std::sin(2 * kPi * (t + p.phase));
      double dx = 0.015 * std::sin(2 * kPi * (t + p.phase * 2));
      double r = p.r * h * breathe + grow;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + (p.x + dx) * w, y + p.y * h, r, 0, 2 * kPi);
    }
  };
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  if (edge) {
    path(1.6);
    SetColor(cr, "cloud_edge", alpha);
    cairo_fill(cr);
  }
  path(0);
  Rgb l = Pal()["cloud"], s = Pal()["cloud_shade"];
  cairo_pattern_t* g = cairo_pattern_create_linear(x + w * 0.2, y, x + w * 0.7, y + h);
  cairo_pattern_add_color_stop_rgba(g, 0.0, l.r, l.g, l.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.55, l.r, l.g, l.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1.0, s.r, s.g, s.b, alpha);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Soft inner shading under each upper puff gives the fluffy relief.
  for (const Puff& p : puffs) {
    if (p.y > 0.5) continue;
    double breathe = 1.0 + 0.06 * std::sin(2 * kPi * (t + p.phase));
    double cx = x + p.x * w, cy = y + p.y * h, r = p.r * h * breathe;
    cairo_arc(cr, cx, cy + r * 0.15, r, 0.15 * kPi, 0.85 * kPi);
    cairo_set_line_width(cr, std::max(1.0, r * 0.12));
    SetColor(cr, s, alpha * 0.55);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void Text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb fill,
          Rgb outline, double outlineWidth, const char* family) {
  cairo_save(cr);
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, s.c_str());
  if (outlineWidth > 0) {
    SetColor(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace art
