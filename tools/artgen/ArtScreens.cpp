// ArtScreens: buttons, panels, lists, the head-up display pieces, the sky
// scenery, the menu background and the splash and About pictures. Positions
// of wells and boxes follow data/art/LAYOUT.md.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/artgen/ArtCommon.h"

namespace art {

namespace {

Rgb P(const char* n) { return Pal()[n]; }

void VGradient(cairo_t* cr, double y0, double y1, Rgb a, Rgb b, double alpha = 1) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, alpha);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
}

// Deterministic scatter for the panels' snow; no random generator.
double Scatter(int a, int b) {
  unsigned x = unsigned(a) * 2654435761u ^ unsigned(b) * 40503u;
  x ^= x >> 15;
  x *= 0x2c1b3c6du;
  x ^= x >> 12;
  return (x & 0xffff) / 65535.0;
}

// A small six-armed snow crystal, the panels' corner ornament.
void Crystal(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < 6; ++k) {
      double a = k * kPi / 3 - kPi / 2;
      double ux = std::cos(a), uy = std::sin(a);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, ux * r, uy * r);
      for (int side = -1; side <= 1; side += 2) {
        double b = a + side * 0.8;
        cairo_move_to(cr, ux * r * 0.55, uy * r * 0.55);
        cairo_line_to(cr, ux * r * 0.55 + std::cos(b) * r * 0.32,
                      uy * r * 0.55 + std::sin(b) * r * 0.32);
      }
    }
    if (pass == 0) {
      SetColor(cr, "panel_rim", 0.9 * alpha);
      cairo_set_line_width(cr, 3);
    } else {
      SetColor(cr, "panel_light", alpha);
      cairo_set_line_width(cr, 1.3);
    }
    cairo_stroke(cr);
  }
  cairo_arc(cr, 0, 0, r * 0.22, 0, 2 * kPi);
  SetColor(cr, "button_light", alpha);
  cairo_fill_preserve(cr);
  SetColor(cr, "panel_rim", alpha);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A frosted glass panel: a soft shadow, a frame of deeper frost with a
// highlight on its lit top-left edge, faint drifting snow on the glass,
// cloud trim in the lower corners and a snow crystal in each corner. The
// decoration stays pale so text, lists and buttons on it read as before.
void GlassPanel(cairo_t* cr, double x, double y, double w, double h, double r) {
  RoundedRect(cr, x + 2, y + 4, w - 4, h - 4, r);
  cairo_set_source_rgba(cr, 0.1, 0.2, 0.35, 0.25);
  cairo_fill(cr);
  // The frame.
  RoundedRect(cr, x + 1, y + 1, w - 4, h - 5, r);
  {
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w * 0.4, y + h);
    Rgb a = Mix(P("panel_light"), P("button_light"), 0.6),
        b = Mix(P("panel"), P("panel_dark"), 0.8);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // The glass inside the frame.
  const double f = 6;
  RoundedRect(cr, x + 1 + f, y + 1 + f, w - 4 - 2 * f, h - 5 - 2 * f, r - f + 2);
  {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    Rgb a = P("panel_light"), b = P("panel"), d = Mix(P("panel"), P("panel_dark"), 0.4);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_save(cr);
  RoundedRect(cr, x + 1 + f, y + 1 + f, w - 4 - 2 * f, h - 5 - 2 * f, r - f + 2);
  cairo_clip(cr);
  // Drifting snow: faint flecks, thicker towards the bottom.
  const int n = int(w * h / 900);
  for (int k = 0; k < n; ++k) {
    double px = x + Scatter(k, 1) * w, py = y + std::sqrt(Scatter(k, 2)) * h;
    double pr = 0.8 + Scatter(k, 3) * 1.6;
    cairo_arc(cr, px, py, pr, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35 + 0.3 * Scatter(k, 4));
    cairo_fill(cr);
  }
  // Soft light streaks across the glass from the top left.
  for (int k = 0; k < 2; ++k) {
    double sx = x + w * (0.18 + 0.16 * k);
    cairo_move_to(cr, sx, y);
    cairo_line_to(cr, sx + 22 + 10 * k, y);
    cairo_line_to(cr, sx - h * 0.35 + 22 + 10 * k, y + h * 0.35);
    cairo_line_to(cr, sx - h * 0.35, y + h * 0.35);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h * 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.32);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  double ch = std::min(70.0, h * 0.3);
  CloudMass(cr, x - ch * 0.6, y + h - ch * 0.75, ch * 2.2, ch, 0.2, 0.55, false);
  CloudMass(cr, x + w - ch * 1.6, y + h - ch * 0.7, ch * 2.2, ch, 0.7, 0.55, false);
  cairo_restore(cr);
  // The glass's edge: shade on the lit side's inner lip, light on the far
  // one, as a pane set into its frame.
  RoundedRect(cr, x + 1 + f, y + 1 + f, w - 4 - 2 * f, h - 5 - 2 * f, r - f + 2);
  {
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
    Rgb d = P("panel_rim");
    cairo_pattern_add_color_stop_rgba(g, 0, d.r, d.g, d.b, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.9);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
  }
  // The frame's highlight edge along its lit top and left.
  RoundedRect(cr, x + 3, y + 3, w - 8, h - 9, r - 2);
  {
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 1, 1, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.15);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
  }
  RoundedRect(cr, x + 1, y + 1, w - 4, h - 5, r);
  SetColor(cr, "panel_rim");
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Corner ornaments, inside the frame's corners.
  const double o = 4 + f * 0.5, cr0 = 4.5;
  Crystal(cr, x + 1 + o, y + 1 + o, cr0, 1);
  Crystal(cr, x + w - 3 - o, y + 1 + o, cr0, 1);
  Crystal(cr, x + 1 + o, y + h - 4 - o, cr0, 1);
  Crystal(cr, x + w - 3 - o, y + h - 4 - o, cr0, 1);
}

// An inset well for text, lists and controls.
void Well(cairo_t* cr, double x, double y, double w, double h, double r, double alpha = 1) {
  RoundedRect(cr, x, y, w, h, r);
  VGradient(cr, y, y + h, Darker(P("well"), 0.25), P("well"), alpha);
  cairo_new_path(cr);
  RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, r);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35 * alpha);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  RoundedRect(cr, x - 0.5, y - 0.5, w + 1, h + 1, r + 0.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8 * alpha);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void Label(cairo_t* cr, const std::string& s, double cx, double cy, double size) {
  Text(cr, s, cx, cy, size, P("well"), P("panel_light"), 3);
}

// --- buttons -------------------------------------------------------------

}  // namespace

void DrawButton(Canvas& c) {
  // Captionless pill: the fonts draw the caption over it.
  cairo_t* cr = c.cr;
  const double w = c.w, h = c.h, r = h / 2 - 2;
  Rgb light = P("button_light"), base = P("button"), dark = P("button_dark");
  if (c.arg == "game") {
    light = Mix(light, P("pipe_light"), 0.5);
    base = Mix(base, P("pipe"), 0.45);
    dark = Mix(dark, P("pipe_dark"), 0.45);
  }
  RoundedRect(cr, 2, 4, w - 4, h - 5, r);
  cairo_set_source_rgba(cr, 0.1, 0.2, 0.35, 0.35);
  cairo_fill(cr);
  RoundedRect(cr, 1.5, 1.5, w - 4, h - 5, r);
  VGradient(cr, 1, h - 3, light, dark);
  cairo_new_path(cr);
  RoundedRect(cr, 1.5, h * 0.35, w - 4, h * 0.62 - 4, r * 0.8);
  VGradient(cr, h * 0.35, h - 3, base, dark, 0.7);
  cairo_new_path(cr);
  // Gloss on the upper half.
  RoundedRect(cr, 7, 4, w - 15, h * 0.38, h * 0.19);
  VGradient(cr, 4, 4 + h * 0.38, Rgb{1, 1, 1}, light, 0.55);
  cairo_new_path(cr);
  RoundedRect(cr, 1.5, 1.5, w - 4, h - 5, r);
  InkStroke(cr, 2.2);
  if (c.arg == "game") {
    // The in-game menu's captions sit left of the centre: a round socket
    // with a glass bead balances the pill on its right.
    const double sx = w - 32, sy = (h - 3) / 2 + 0.5, sr = 11;
    cairo_arc(cr, sx, sy, sr, 0, 2 * kPi);
    VGradient(cr, sy - sr, sy + sr, Darker(dark, 0.45), Mix(base, dark, 0.3));
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, sr, 0, 2 * kPi);
    InkStroke(cr, 1.8, 0.8);
    cairo_arc(cr, sx, sy, sr + 1.2, 0.15 * kPi, 0.85 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Ball(cr, sx, sy, 6.5, Rgb{1, 1, 1}, light, base, 1.4);
    Gloss(cr, sx, sy, 6.5, 0.9);
  }
  // Cloud puffs on the ends make it belong to the sky.
  for (int s = 0; s < 2; ++s) {
    double x = s ? w - 14 : 10;
    cairo_arc(cr, x, h - 10, 4, 0, 2 * kPi);
    cairo_arc(cr, x + (s ? -6 : 6), h - 9, 3, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
  }
}

void DrawScroll(Canvas& c) {
  // "d-s": direction 0 up / 1 down, state 0 normal, 1 active, 2 pressed.
  cairo_t* cr = c.cr;
  int dir = c.arg[0] - '0', state = c.arg[2] - '0';
  double sink = state == 2 ? 1.5 : 0;
  Rgb light = P("button_light"), base = P("button"), dark = P("button_dark");
  if (state == 1) light = Lighter(P("gold_light"), 0.3), base = Mix(base, P("gold"), 0.25);
  if (state == 2) light = base, base = dark, dark = Darker(dark, 0.3);
  RoundedRect(cr, 1.5, 1.5 + sink, 18, 40, 8);
  VGradient(cr, 1, 42, light, dark);
  cairo_new_path(cr);
  RoundedRect(cr, 1.5, 1.5 + sink, 18, 40, 8);
  InkStroke(cr, 2);
  if (state == 1) {
    RoundedRect(cr, 3.5, 3.5 + sink, 14, 36, 6);
    SetColor(cr, "gold", 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  double cx = 10.5, cy = 22 + sink, s = dir == 0 ? -1 : 1;
  cairo_move_to(cr, cx - 6, cy - s * 4);
  cairo_line_to(cr, cx, cy + s * 5);
  cairo_line_to(cr, cx + 6, cy - s * 4);
  cairo_close_path(cr);
  SetColor(cr, "cloud");
  cairo_fill_preserve(cr);
  InkStroke(cr, 1.8);
}

void DrawTextCursor(Canvas& c) {
  cairo_t* cr = c.cr;
  RoundedRect(cr, 1.5, 1, 3, c.h - 2, 1.5);
  SetColor(cr, "gold");
  cairo_fill_preserve(cr);
  SetColor(cr, "ink", 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void DrawPimpa(Canvas& c) {
  // The skill marker: a small glossy diamond-blue bead.
  Ball(c.cr, 8, 8, 6.3, P("drop_light"), P("drop"), P("drop_dark"), 1.6);
  Gloss(c.cr, 8, 8, 6.3, 0.9);
}

// --- lists ---------------------------------------------------------------

void DrawList(Canvas& c) {
  // The list frame: a well, a title strip where the lines leave room for
  // one, and the highlight bar under the settled selected line.
  cairo_t* cr = c.cr;
  struct Geo {
    double top, selected, line;  // title strip height, selected line top
    const char* title;
  };
  Geo g{0, 118, 29, nullptr};
  if (c.arg == "player") g = {24, 86, 29, "Choose player"};
  if (c.arg == "collection") g = {28, 84, 29, "Choose collection"};
  const double w = c.w, h = c.h;
  if (g.title) {
    RoundedRect(cr, 4, 0.5, w - 8, g.top + 8, 10);
    VGradient(cr, 0, g.top, P("button_light"), P("button"));
    InkStroke(cr, 1.5, 0.7);
    Text(cr, g.title, w / 2, g.top / 2 + 1.5, 17, P("panel_light"), P("button_dark"), 3);
  }
  Well(cr, 1.5, g.top + 1.5, w - 3, h - g.top - 3, 9);
  cairo_save(cr);
  RoundedRect(cr, 2.5, g.top + 2.5, w - 5, h - g.top - 5, 8);
  cairo_clip(cr);
  // Line guides above and below the selection.
  for (int k = -6; k <= 6; ++k) {
    double y = g.selected + k * g.line - 2;
    if (y <= g.top + 4 || y >= h - 4) continue;
    cairo_move_to(cr, 12, y + 0.5);
    cairo_line_to(cr, w - 12, y + 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  if (c.arg == "level") {
    // Column guides before status, rating and best score (text at 55 + offset).
    for (double x : {55 + 277 - 10, 55 + 367 - 10, 55 + 434 - 10}) {
      cairo_move_to(cr, x + 0.5, 8);
      cairo_line_to(cr, x + 0.5, h - 8);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
      cairo_stroke(cr);
    }
  }
  // Selection bar: light enough to stand out, dark enough that the list's
  // light letters read on it.
  RoundedRect(cr, 6, g.selected - 2, w - 12, g.line + 2, 8);
  Rgb gl = P("button_light"), go = P("button");
  cairo_pattern_t* bar = cairo_pattern_create_linear(0, g.selected - 2, 0, g.selected + g.line);
  cairo_pattern_add_color_stop_rgba(bar, 0, gl.r, gl.g, gl.b, 0.42);
  cairo_pattern_add_color_stop_rgba(bar, 1, go.r, go.g, go.b, 0.34);
  cairo_set_source(cr, bar);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(bar);
  SetColor(cr, "gold_light", 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // A little pointer at the left edge of the selected line.
  double py = g.selected + g.line / 2 - 1;
  cairo_move_to(cr, 12, py - 6);
  cairo_line_to(cr, 20, py);
  cairo_line_to(cr, 12, py + 6);
  cairo_close_path(cr);
  SetColor(cr, "gold");
  cairo_fill_preserve(cr);
  InkStroke(cr, 1.2);
  cairo_restore(cr);
}

namespace {

// --- panels --------------------------------------------------------------

void ScrollTrack(cairo_t* cr, double x, double y) {
  // Behind a pair of scroll buttons 21 x 44 one above the other.
  Well(cr, x - 3, y - 3, 27, 94, 8, 0.6);
}

}  // namespace

void DrawPanel(Canvas& c) {
  cairo_t* cr = c.cr;
  const std::string& a = c.arg;
  const double w = c.w, h = c.h;
  if (a == "gameleft" || a == "gameright") {
    // The bottom bar corners: rounded only on the side facing the centre.
    bool left = a == "gameleft";
    cairo_new_path(cr);
    if (left) {
      cairo_move_to(cr, 0, 1);
      cairo_arc(cr, w - 16, 16, 15, -kPi / 2, 0);
      cairo_line_to(cr, w - 1, h);
      cairo_line_to(cr, 0, h);
    } else {
      cairo_move_to(cr, w, 1);
      cairo_line_to(cr, w, h);
      cairo_line_to(cr, 1, h);
      cairo_arc(cr, 16, 16, 15, kPi, 3 * kPi / 2);
    }
    cairo_close_path(cr);
    VGradient(cr, 0, h, P("panel_light"), P("panel_dark"));
    SetColor(cr, "panel_rim");
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, left ? 0 : 16, 3);
    cairo_line_to(cr, left ? w - 16 : w, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (left) {
      // Counter icons (drawn over by the markers), counters, clock, score, heart.
      Well(cr, 5, 4, 32, 32, 16, 0.55);
      Well(cr, 5, 32, 32, 32, 16, 0.55);
      // Faint icons in the marker wells name the counters beside them: a
      // Diamond on the Diamond row, a Mine on the Mine row.
      auto icon = [&](void (*draw)(Canvas&), int frames, double cx, double cy) {
        cairo_push_group(cr);
        cairo_translate(cr, cx - 13, cy - 13.5);
        cairo_scale(cr, 26.0 / 64, 26.0 / 64);
        Canvas d;
        d.cr = cr;
        d.w = d.h = 64;
        d.frames = frames;
        draw(d);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.45);
      };
      icon(DrawDiamond, 15, 21, 20);
      // The Mine as a pictogram: the cell's picture does not read at this size.
      cairo_push_group(cr);
      for (int k = 0; k < 8; ++k) {
        double a = kPi * k / 4 + kPi / 8;
        cairo_move_to(cr, 21 + std::cos(a) * 6, 48 + std::sin(a) * 6);
        cairo_line_to(cr, 21 + std::cos(a) * 11.5, 48 + std::sin(a) * 11.5);
      }
      SetColor(cr, "metal_light");
      cairo_set_line_width(cr, 2.6);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      Ball(cr, 21, 48, 7.5, P("bomb_light"), P("bomb"), Darker(P("bomb"), 0.5), 1.5);
      cairo_arc(cr, 21, 48, 2.6, 0, 2 * kPi);
      SetColor(cr, "red");
      cairo_fill(cr);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 0.6);
      Well(cr, 30, 5, 56, 27, 8);
      Well(cr, 30, 34, 56, 27, 8);
      Well(cr, 104, 5, 124, 27, 8);
      Well(cr, 104, 34, 124, 27, 8);
      cairo_arc(cr, 254, 33, 28, 0, 2 * kPi);
      VGradient(cr, 5, 61, Darker(P("well"), 0.25), P("well"), 0.75);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    } else {
      // Icons and wells of the four controls (zones 1-4).
      Well(cr, 38, 11, 68, 22, 6);
      Well(cr, 38, 38, 68, 22, 6);
      Well(cr, 131, 11, 70, 22, 6);
      Well(cr, 131, 38, 70, 22, 6);
      // Zoom: a magnifier.
      cairo_arc(cr, 17, 18, 7, 0, 2 * kPi);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
      cairo_fill_preserve(cr);
      InkStroke(cr, 2.5);
      cairo_move_to(cr, 22, 23);
      cairo_line_to(cr, 29, 30);
      InkStroke(cr, 4);
      // Speed: a little clock with a fast hand.
      cairo_arc(cr, 20, 49, 9, 0, 2 * kPi);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
      cairo_fill_preserve(cr);
      InkStroke(cr, 2.2);
      cairo_move_to(cr, 20, 49);
      cairo_line_to(cr, 20, 43);
      cairo_move_to(cr, 20, 49);
      cairo_line_to(cr, 25, 51);
      InkStroke(cr, 2);
      for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, 5, 45 + k * 4);
        cairo_line_to(cr, 9 - k, 45 + k * 4);
      }
      InkStroke(cr, 1.5);
      // Sound: a speaker.
      cairo_move_to(cr, 113, 18);
      cairo_line_to(cr, 117, 18);
      cairo_line_to(cr, 123, 13);
      cairo_line_to(cr, 123, 29);
      cairo_line_to(cr, 117, 24);
      cairo_line_to(cr, 113, 24);
      cairo_close_path(cr);
      SetColor(cr, "cloud");
      cairo_fill_preserve(cr);
      InkStroke(cr, 1.8);
      cairo_arc(cr, 124, 21, 5, -0.8, 0.8);
      InkStroke(cr, 1.6);
      // Music: a note.
      Ellipse(cr, 117, 54, 4, 3);
      SetColor(cr, "ink");
      cairo_fill(cr);
      cairo_move_to(cr, 120.5, 54);
      cairo_line_to(cr, 120.5, 41);
      cairo_line_to(cr, 127, 44);
      InkStroke(cr, 2);
    }
    return;
  }
  GlassPanel(cr, 0, 0, w, h, 18);
  if (a == "menu1") {
    ScrollTrack(cr, 367, 80);
  } else if (a == "menu2") {
    Well(cr, 22, 9, 340, 58, 10, 0.85);
    Well(cr, 374, 9, 232, 58, 10, 0.85);
    ScrollTrack(cr, 588, 172);
  } else if (a == "menu3") {
    Label(cr, "Name:", 50, 73, 20);
    Well(cr, 96, 58, 212, 30, 8);
    Label(cr, "Skill:", 42, 162, 20);
    const double bx[3] = {77, 155, 256};
    const char* names[3] = {"Easy", "Normal", "Hard"};
    for (int k = 0; k < 3; ++k) {
      Well(cr, bx[k], 151, 21, 21, 5);
      cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, 17);
      cairo_text_extents_t e;
      cairo_text_extents(cr, names[k], &e);
      Label(cr, names[k], bx[k] + 26 + e.width / 2, 162, 17);
    }
    ScrollTrack(cr, 366, 256);
  }
}

// --- head-up display pieces ---------------------------------------------

void DrawPanelCenter(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, 0, 0, c.w, c.h);
  VGradient(cr, 0, c.h, P("panel_light"), P("panel_dark"));
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, c.w, 1.5);
  SetColor(cr, "panel_rim");
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 2.5, c.w, 1.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
  // A title groove, 34 pixels below the top.
  cairo_rectangle(cr, 0, 22, c.w, 24);
  cairo_set_source_rgba(cr, 0.17, 0.29, 0.47, 0.18);
  cairo_fill(cr);
}

void DrawVolumes(Canvas& c) {
  // Level n at column n div 8, row n mod 8; eight rising segments.
  cairo_t* cr = c.cr;
  for (int n = 0; n <= 8; ++n) {
    double ox = (n / 8) * 64, oy = (n % 8) * 16;
    for (int k = 0; k < 8; ++k) {
      double segH = 5 + k * 1.3, x = ox + 1 + k * 8, y = oy + 15 - segH;
      RoundedRect(cr, x, y, 6.5, segH, 1.5);
      bool on = k < n;
      Rgb col = on ? Mix(P("meter_on"), P("meter_hot"), k / 7.0) : P("meter_off");
      VGradient(cr, y, y + segH, Lighter(col, on ? 0.45 : 0.15), col);
      SetColor(cr, "ink", 0.8);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
}

void DrawHeart(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_move_to(cr, 32, 56);
  cairo_curve_to(cr, 10, 40, 4, 28, 6, 18);
  cairo_curve_to(cr, 8, 6, 26, 4, 32, 16);
  cairo_curve_to(cr, 38, 4, 56, 6, 58, 18);
  cairo_curve_to(cr, 60, 28, 54, 40, 32, 56);
  cairo_close_path(cr);
  LitFill(cr, 30, 28, 30, P("heart_light"), P("heart"), Darker(P("heart"), 0.4));
  InkStroke(cr, 2.5);
  Ellipse(cr, 18, 18, 6, 4);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_fill(cr);
}

void DrawScroller(Canvas& c) {
  // A vertical band, uniform along its length (it is stretched).
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, 2, 0, c.w - 4, c.h);
  cairo_pattern_t* g = cairo_pattern_create_linear(2, 0, c.w - 2, 0);
  Rgb l = P("button_light"), b = P("button"), d = P("button_dark");
  cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
  cairo_pattern_add_color_stop_rgb(g, 0.4, b.r, b.g, b.b);
  cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (double x : {2.5, c.w - 2.5}) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, c.h);
  }
  InkStroke(cr, 1.5);
  cairo_move_to(cr, 5.5, 0);
  cairo_line_to(cr, 5.5, c.h);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// --- sky scenery ---------------------------------------------------------

// Scenery, not terrain: a haze of soft puffs, faint and tinted with the
// sky, without outline or relief, so it never reads as a diggable Cloud.
void DrawSkyCloud(Canvas& c) {
  struct Puff {
    double x, y, r;  // unit box: centre, radius of the height
  };
  static const Puff puffs[] = {
      {0.20, 0.62, 0.34}, {0.38, 0.46, 0.42}, {0.58, 0.42, 0.40},
      {0.78, 0.58, 0.34}, {0.48, 0.66, 0.36}, {0.30, 0.70, 0.30},
      {0.68, 0.70, 0.30}, {0.12, 0.70, 0.22}, {0.88, 0.68, 0.22},
  };
  cairo_t* cr = c.cr;
  const double w = c.w, h = c.h;
  const Rgb tint = Mix(P("cloud"), P("sky_bottom"), 0.45),
            shade = Mix(P("cloud_shade"), P("sky_top"), 0.35);
  cairo_push_group(cr);
  for (const Puff& p : puffs) {
    const double cx = p.x * w, cy = p.y * h, r = p.r * h;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy - r * 0.2, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0.0, tint.r, tint.g, tint.b, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 0.55, tint.r, tint.g, tint.b, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1.0, shade.r, shade.g, shade.b, 0.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // The whole haze at one faint strength, so overlapping puffs stay soft.
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.5);
}

void DrawStar(Canvas& c) {
  Sparkle(c.cr, 8, 8, 7.5, 1.0);
  cairo_arc(c.cr, 8, 8, 1.8, 0, 2 * kPi);
  SetColor(c.cr, "sun_light");
  cairo_fill(c.cr);
}

void DrawSun(Canvas& c) {
  cairo_t* cr = c.cr;
  const double cx = 64, cy = 64;
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 20, cx, cy, 63);
  Rgb sl = P("sun_light");
  cairo_pattern_add_color_stop_rgba(glow, 0, sl.r, sl.g, sl.b, 0.7);
  cairo_pattern_add_color_stop_rgba(glow, 1, sl.r, sl.g, sl.b, 0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, cx, cy, 63, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  const int rays = c.frame == 0 ? 12 : 16;
  for (int k = 0; k < rays; ++k) {
    double a = 2 * kPi * k / rays + (c.frame ? 0.1 : 0);
    double ro = (c.frame == 0 || k % 2 == 0) ? 56 : 47, ri = 36, wd = c.frame ? 0.12 : 0.16;
    cairo_move_to(cr, cx + std::cos(a - wd) * ri, cy + std::sin(a - wd) * ri);
    cairo_line_to(cr, cx + std::cos(a) * ro, cy + std::sin(a) * ro);
    cairo_line_to(cr, cx + std::cos(a + wd) * ri, cy + std::sin(a + wd) * ri);
    cairo_close_path(cr);
  }
  Rgb ray = c.frame ? Mix(P("sun_ray"), P("fire"), 0.4) : P("sun_ray");
  SetColor(cr, ray);
  cairo_fill_preserve(cr);
  InkStroke(cr, 2, 0.6);
  Ball(cr, cx, cy, 36, P("sun_light"), P("sun"), P("sun_ray"), 2.5);
  // A content, sleepy-eyed face.
  for (int s = -1; s <= 1; s += 2) {
    cairo_arc(cr, cx + s * 12, cy - 4, 5, kPi * 1.1, kPi * 1.9);
    InkStroke(cr, 2.5, 0.8);
    Ellipse(cr, cx + s * 20, cy + 8, 5, 3);
    SetColor(cr, "heart_light", 0.7);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy + 6, 10, 0.2 * kPi, 0.8 * kPi);
  InkStroke(cr, 2.5, 0.8);
}

void DrawMoon(Canvas& c) {
  // Variants: 0 crescent, 1 half, 2 nearly full.
  cairo_t* cr = c.cr;
  const double cx = 64, cy = 64, r = 40;
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 30, cx, cy, 63);
  Rgb m = P("moon");
  cairo_pattern_add_color_stop_rgba(glow, 0, m.r, m.g, m.b, 0.45);
  cairo_pattern_add_color_stop_rgba(glow, 1, m.r, m.g, m.b, 0);
  cairo_set_source(cr, glow);
  cairo_arc(cr, cx, cy, 63, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_push_group(cr);
  Ball(cr, cx, cy, r, Lighter(P("moon"), 0.5), P("moon"), P("moon_shade"), 0);
  const double craters[4][3] = {{-12, -10, 7}, {10, 12, 9}, {-4, 20, 5}, {16, -14, 4}};
  for (auto& k : craters) {
    cairo_arc(cr, cx + k[0], cy + k[1], k[2], 0, 2 * kPi);
    SetColor(cr, "moon_shade", 0.6);
    cairo_fill(cr);
  }
  // Cut the shadow side away.
  const double offset[3] = {30, 58, 90};
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_arc(cr, cx + offset[c.frame], cy - 8 * (c.frame == 0), r * (c.frame == 1 ? 1.5 : 1.05), 0,
            2 * kPi);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

void DrawHeron(Canvas& c) {
  // Flying left; frames 0-3 beat the wings from up to down.
  cairo_t* cr = c.cr;
  const double beat = c.frame / 3.0;
  // Legs trailing.
  cairo_move_to(cr, 80, 34);
  cairo_line_to(cr, 122, 38);
  cairo_move_to(cr, 80, 36);
  cairo_line_to(cr, 120, 42);
  SetColor(cr, "beak");
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // Far wing.
  auto wing = [&](double lift, double shade) {
    double tipY = 32 - 28 * (1 - 2 * beat) * lift;
    cairo_move_to(cr, 58, 32);
    cairo_curve_to(cr, 62, tipY - 4, 80, tipY, 96, tipY + 2);
    cairo_curve_to(cr, 86, 32, 78, 36, 72, 36);
    cairo_close_path(cr);
    SetColor(cr, Mix(P("heron"), P("heron_shade"), shade));
    cairo_fill_preserve(cr);
    InkStroke(cr, 2);
  };
  wing(0.8, 0.5);
  // Body and neck.
  Ellipse(cr, 70, 34, 20, 8);
  LitFill(cr, 70, 34, 22, P("heron"), P("heron"), P("heron_shade"));
  InkStroke(cr, 2);
  cairo_move_to(cr, 52, 32);
  cairo_curve_to(cr, 42, 30, 46, 22, 36, 22);
  SetColor(cr, "ink");
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  SetColor(cr, "heron");
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_arc(cr, 34, 21, 5.5, 0, 2 * kPi);
  SetColor(cr, "heron");
  cairo_fill_preserve(cr);
  InkStroke(cr, 2);
  // Beak and eye.
  cairo_move_to(cr, 30, 19);
  cairo_line_to(cr, 12, 23);
  cairo_line_to(cr, 30, 24);
  cairo_close_path(cr);
  SetColor(cr, "beak");
  cairo_fill_preserve(cr);
  InkStroke(cr, 1.5);
  cairo_arc(cr, 33, 20, 1.6, 0, 2 * kPi);
  SetColor(cr, "ink");
  cairo_fill(cr);
  wing(1.0, 0.0);
}

void DrawPlane(Canvas& c) {
  // A small propeller plane heading right; frames turn the propeller.
  cairo_t* cr = c.cr;
  const double a = c.frame * kPi / 6;
  // Tail fin and far wing.
  cairo_move_to(cr, 18, 30);
  cairo_line_to(cr, 10, 12);
  cairo_line_to(cr, 26, 14);
  cairo_line_to(cr, 34, 30);
  cairo_close_path(cr);
  LitFill(cr, 20, 20, 16, P("plane_light"), P("plane"), Darker(P("plane"), 0.35));
  InkStroke(cr, 2);
  // Fuselage.
  cairo_move_to(cr, 14, 32);
  cairo_curve_to(cr, 30, 22, 80, 20, 100, 26);
  cairo_curve_to(cr, 108, 30, 108, 38, 100, 42);
  cairo_curve_to(cr, 80, 46, 30, 42, 14, 36);
  cairo_close_path(cr);
  LitFill(cr, 60, 30, 48, P("plane_light"), P("plane"), Darker(P("plane"), 0.35));
  InkStroke(cr, 2.2);
  // White stripe and windows.
  cairo_move_to(cr, 30, 33);
  cairo_line_to(cr, 96, 33);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundedRect(cr, 66, 23, 16, 7, 3);
  SetColor(cr, "sky_top");
  cairo_fill_preserve(cr);
  InkStroke(cr, 1.5);
  // Near wing.
  cairo_move_to(cr, 52, 36);
  cairo_line_to(cr, 80, 36);
  cairo_line_to(cr, 70, 54);
  cairo_line_to(cr, 56, 54);
  cairo_close_path(cr);
  LitFill(cr, 64, 42, 18, P("plane_light"), P("plane"), Darker(P("plane"), 0.35));
  InkStroke(cr, 2);
  // Nose cone and propeller.
  Ball(cr, 106, 34, 5, P("metal_light"), P("metal"), P("metal_dark"), 1.8);
  double len = 20 * std::cos(a), len2 = 20 * std::cos(a + kPi / 2);
  for (double l : {len, len2}) {
    Ellipse(cr, 110, 34, 2.5, std::abs(l) + 0.5);
    SetColor(cr, "metal_dark", 0.85);
    cairo_fill(cr);
  }
  Ellipse(cr, 110, 34, 3, 20);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  cairo_fill(cr);
}

// --- menu background -----------------------------------------------------

void DrawMenuSky(Canvas& c) {
  // Tiles seamlessly: the base is flat and every cloud is drawn at its
  // wrapped positions too.
  cairo_t* cr = c.cr;
  SetColor(cr, Mix(P("sky_top"), P("sky_bottom"), 0.35));
  cairo_paint(cr);
  struct Cl {
    double x, y, w, h, t;
  };
  const Cl clouds[] = {{20, 30, 90, 40, 0.1},
                       {150, 90, 70, 32, 0.5},
                       {60, 160, 110, 46, 0.3},
                       {200, 200, 80, 36, 0.7},
                       {120, 10, 50, 24, 0.9}};
  for (const Cl& k : clouds)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        CloudMass(cr, k.x + dx * 256.0, k.y + dy * 256.0, k.w, k.h, k.t, 0.55, false);
}

namespace {

void MenuScene(cairo_t* cr, double w, double h) {
  // Transparent sky above (the drifting sky plane shows through the menu
  // background's gradient) framed by cloud banks; a few friendly things
  // rest on the clouds, clear of every menu panel (the widest, the level
  // selection's, spans x 198-826 at 1024 x 768).
  //
  // From the gradient's lower edge down (world y -0.63, 81.5 % of the
  // height) nothing lies behind the picture, so it is opaque there: it
  // starts in the gradient's own opaque white and shades into the clouds.
  const double floorY = std::floor(h * (1 + 0.63) / 2) - 1;
  cairo_rectangle(cr, 0, floorY, w, h - floorY);
  VGradient(cr, floorY, h, P("cloud"), Mix(P("cloud"), P("cloud_shade"), 0.6));
  cairo_new_path(cr);
  CloudMass(cr, -60, h - 230, 420, 200, 0.1, 1, true);
  CloudMass(cr, w - 380, h - 240, 440, 210, 0.6, 1, true);
  CloudMass(cr, 200, h - 150, 640, 190, 0.35, 1, true);
  CloudMass(cr, -80, -60, 300, 150, 0.8, 0.95, true);
  CloudMass(cr, w - 240, -50, 320, 140, 0.2, 0.95, true);
  cairo_save(cr);
  cairo_translate(cr, w * 0.098, h - 262);
  cairo_scale(cr, 1.3, 1.3);
  Canvas d;
  d.cr = cr;
  d.w = d.h = 64;
  d.frames = 15;
  d.frame = 2;
  DrawDiamond(d);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, w - 182, h - 250);
  cairo_scale(cr, 1.3, 1.3);
  d.frames = 1;
  d.frame = 0;
  DrawDrop(d);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 60, h - 150);
  cairo_scale(cr, 2.2, 2.2);
  d.arg = "still";
  DrawNibbit(d);
  cairo_restore(cr);
}

}  // namespace

void DrawMenuBack(Canvas& c) { MenuScene(c.cr, c.w, c.h); }

namespace {

// --- splash and About ---------------------------------------------------

void Wordmark(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb fill) {
  Text(cr, s, cx + 3, cy + 4, size, Rgb{0.12, 0.19, 0.31}, Rgb{0.12, 0.19, 0.31}, size * 0.16);
  Text(cr, s, cx, cy, size, fill, P("ink"), size * 0.16);
  cairo_save(cr);
  cairo_rectangle(cr, 0, cy - size, 4096, size * 0.55);
  cairo_clip(cr);
  Text(cr, s, cx, cy, size, Lighter(fill, 0.45), P("ink"), 0);
  cairo_restore(cr);
}

}  // namespace

void DrawDevLogo(Canvas& c) {
  cairo_t* cr = c.cr;
  CloudMass(cr, 40, 30, 432, 200, 0.25, 1, true);
  Canvas d;
  d.cr = cr;
  d.w = d.h = 64;
  d.arg = "still";
  cairo_save(cr);
  cairo_translate(cr, 52, 46);
  cairo_scale(cr, 2.3, 2.3);
  DrawNibbit(d);
  cairo_restore(cr);
  Wordmark(cr, "Wormdrift", 300, 110, 64, P("worm"));
  Text(cr, "T E A M", 300, 170, 34, P("button"), P("ink"), 4);
}

void DrawDevText(Canvas& c) {
  const char* line = c.arg == "0" ? "proudly presents" : "a puzzle adventure above the clouds";
  Text(c.cr, line, c.w / 2, c.h / 2, 26, P("button_dark"), P("panel_light"), 4);
}

void DrawPubLogo(Canvas& c) {
  // A made-up publisher's mark on its own background colour.
  cairo_t* cr = c.cr;
  SetColor(cr, "pub_bg");
  cairo_paint(cr);
  cairo_arc(cr, 120, 128, 70, 0, 2 * kPi);
  LitFill(cr, 120, 128, 70, Lighter(P("pub_main"), 0.5), P("pub_main"), Darker(P("pub_main"), 0.3));
  InkStroke(cr, 4);
  // A paper plane over a hill.
  cairo_save(cr);
  cairo_arc(cr, 120, 128, 68, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_arc(cr, 120, 250, 100, 0, 2 * kPi);
  SetColor(cr, "pub_accent");
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_move_to(cr, 80, 120);
  cairo_line_to(cr, 160, 95);
  cairo_line_to(cr, 118, 150);
  cairo_line_to(cr, 112, 128);
  cairo_close_path(cr);
  SetColor(cr, "pub_bg");
  cairo_fill_preserve(cr);
  InkStroke(cr, 3);
  Text(cr, "Nimbus Lane", 340, 112, 46, P("pub_main"), P("ink"), 3);
  Text(cr, "PUBLISHING", 340, 160, 26, P("pub_accent"), P("pub_bg"), 0, "Bebas Neue");
}

void DrawAboutLogo(Canvas& c) {
  cairo_t* cr = c.cr;
  CloudMass(cr, 10, 20, 492, 160, 0.6, 1, true);
  Wordmark(cr, "Wormdrift", 290, 92, 80, P("worm"));
  Canvas d;
  d.cr = cr;
  d.w = d.h = 64;
  d.arg = "still";
  cairo_save(cr);
  cairo_translate(cr, 12, 40);
  cairo_scale(cr, 1.6, 1.6);
  DrawNibbit(d);
  cairo_restore(cr);
  d.frames = 15;
  d.frame = 3;
  cairo_save(cr);
  cairo_translate(cr, 420, 110);
  cairo_scale(cr, 0.9, 0.9);
  DrawDiamond(d);
  cairo_restore(cr);
  Text(cr, "a puzzle adventure above the clouds", 290, 158, 20, P("button_dark"), P("panel_light"),
       3);
}

}  // namespace art
