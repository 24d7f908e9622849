// ArtCells: the level's cell and object pictures (64 x 64 cells, oriented
// ones pointing right), and the small effect pictures.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/artgen/ArtCommon.h"

namespace art {

namespace {

Rgb P(const char* n) { return Pal()[n]; }

// Small deterministic hash for facet and bolt placement; no random generator.
double Hash(int a, int b) {
  unsigned x = unsigned(a) * 73856093u ^ unsigned(b) * 19349663u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return (x & 0xffff) / 65535.0;
}

double Smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

void DrawCloud(Canvas& c) { CloudMass(c.cr, 2, 5, 60, 55, c.T(), 1.0, true); }

namespace {

void DropShape(cairo_t* cr, double cx, double cy, double r, double stretch) {
  // Teardrop, tip up; stretch lengthens it upwards while it falls.
  double tip = cy - r * (1.9 + stretch * 1.6);
  double squeeze = 1.0 / (1.0 + 0.25 * stretch);
  cairo_save(cr);
  cairo_translate(cr, cx, 0);
  cairo_scale(cr, squeeze, 1);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, tip);
  cairo_curve_to(cr, r * 0.35, tip + r * 0.9, r * 1.0, cy - r * 0.7, r, cy);
  cairo_arc(cr, 0, cy, r, 0, kPi);
  cairo_curve_to(cr, -r * 1.0, cy - r * 0.7, -r * 0.35, tip + r * 0.9, 0, tip);
  cairo_close_path(cr);
  cairo_restore(cr);
  LitFill(cr, cx, cy - r * 0.3, r * 1.3, P("drop_light"), P("drop"), P("drop_dark"));
  InkStroke(cr, 2.5);
  Gloss(cr, cx, cy - r * 0.1, r * 1.1, 0.9);
  cairo_arc(cr, cx + r * 0.45, cy + r * 0.45, r * 0.12, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
  cairo_fill(cr);
}

}  // namespace

void DrawDrop(Canvas& c) { DropShape(c.cr, 32, 40, 17, 0); }

void DrawDropFall(Canvas& c) {
  // Two 64 x 128 frames side by side; the drop sits in the lower square
  // with its speed trail reaching up into the upper one. The first cell of
  // a fall runs frames 1 to 6, the trail growing as the drop speeds up;
  // every later cell of the fall shows frame 6, the full streak.
  static const double stretch[6] = {0.08, 0.22, 0.38, 0.55, 0.75, 1.0};
  int first = c.arg.empty() ? 0 : c.arg[0] - '1';
  for (int half = 0; half < 2; ++half) {
    int k = std::clamp(first + half, 0, 5);
    double ox = half * 64, s = stretch[k];
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
      double x = ox + 22 + i * 10, len = 20 + s * 64 - (i == 1 ? 0 : 6 * s + 4);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 88 - len, 0, 88);
      Rgb d = Mix(P("drop_light"), P("drop"), 0.4);
      const double a = 0.7 * s + 0.2;
      cairo_pattern_add_color_stop_rgba(g, 0, d.r, d.g, d.b, 0);
      cairo_pattern_add_color_stop_rgba(g, 0.25, d.r, d.g, d.b, 0.45 * a);
      cairo_pattern_add_color_stop_rgba(g, 1, d.r, d.g, d.b, a);
      cairo_set_source(c.cr, g);
      cairo_set_line_width(c.cr, 2 + 1.5 * s);
      cairo_move_to(c.cr, x, 88 - len);
      cairo_line_to(c.cr, x, 88);
      cairo_stroke(c.cr);
      cairo_pattern_destroy(g);
    }
    DropShape(c.cr, ox + 32, 104 - s * 2, 17 - s * 2, s);
  }
}

void DrawDiamond(Canvas& c) {
  cairo_t* cr = c.cr;
  const double t = c.T();
  const double cx = 32, top = 14, girdle = 26, bottom = 56, R = 24, Rt = 14;
  // Outline of the stone.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - Rt, top);
  cairo_line_to(cr, cx + Rt, top);
  cairo_line_to(cr, cx + R, girdle);
  cairo_line_to(cr, cx, bottom);
  cairo_line_to(cr, cx - R, girdle);
  cairo_close_path(cr);
  LitFill(cr, cx, 30, 30, P("diamond_light"), P("diamond"), P("diamond_dark"));
  cairo_new_path(cr);
  // Facets turn with the frame: boundaries at rotating angles.
  const int facets = 6;
  for (int k = 0; k < facets; ++k) {
    double a0 = 2 * kPi * (k + t) / facets, a1 = 2 * kPi * (k + 1 + t) / facets;
    double x0 = std::sin(a0), x1 = std::sin(a1);
    double z = std::cos((a0 + a1) / 2);  // facing the viewer when > 0
    if (z <= 0) continue;
    double light = 0.35 + 0.65 * std::max(0.0, std::cos((a0 + a1) / 2 + 0.7));
    // Mostly the stone's own deep colour; only the facet facing the light
    // turns pale.
    Rgb col = light < 0.75 ? Mix(P("diamond_dark"), P("diamond"), light / 0.75)
                           : Mix(P("diamond"), P("diamond_light"), (light - 0.75) / 0.25 * 0.8);
    // Crown facet.
    cairo_move_to(cr, cx + Rt * x0, top);
    cairo_line_to(cr, cx + Rt * x1, top);
    cairo_line_to(cr, cx + R * x1, girdle);
    cairo_line_to(cr, cx + R * x0, girdle);
    cairo_close_path(cr);
    SetColor(cr, col, 0.85);
    cairo_fill(cr);
    // Pavilion facet.
    cairo_move_to(cr, cx + R * x0, girdle);
    cairo_line_to(cr, cx + R * x1, girdle);
    cairo_line_to(cr, cx, bottom);
    cairo_close_path(cr);
    SetColor(cr, Mix(col, P("diamond_dark"), 0.35), 0.85);
    cairo_fill(cr);
    cairo_move_to(cr, cx + R * x0, girdle);
    cairo_line_to(cr, cx, bottom);
    cairo_move_to(cr, cx + Rt * x0, top);
    cairo_line_to(cr, cx + R * x0, girdle);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Table and girdle lines.
  cairo_move_to(cr, cx - R, girdle);
  cairo_line_to(cr, cx + R, girdle);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - Rt, top);
  cairo_line_to(cr, cx + Rt, top);
  cairo_line_to(cr, cx + R, girdle);
  cairo_line_to(cr, cx, bottom);
  cairo_line_to(cr, cx - R, girdle);
  cairo_close_path(cr);
  InkStroke(cr, 2.5);
  // Sparkles that flare and fade in a loop: one always shines brightly, so
  // the goal of the level catches the eye at the smallest cell size.
  double f1 = 0.5 + 0.5 * std::sin(2 * kPi * t);
  double f2 = std::max(0.0, std::sin(2 * kPi * (t + 0.5)));
  Sparkle(cr, 21, 16, 8 + 8 * f1, 1.0);
  Sparkle(cr, 43, 33, 2 + 8 * f2, 0.95);
}

namespace {

void Bomb(Canvas& c, bool remote) {
  cairo_t* cr = c.cr;
  const double cx = 31, cy = 37, r = 21;
  if (remote) {
    // Antenna with its signal lamp.
    cairo_move_to(cr, cx + 8, cy - 18);
    cairo_line_to(cr, cx + 16, cy - 31);
    InkStroke(cr, 3);
    Ball(cr, cx + 17, cy - 32, 4.5, P("red_light"), P("red"), Darker(P("red"), 0.4), 2);
    Ball(cr, cx, cy, r, P("metal_light"), P("metal"), P("metal_dark"));
    // Red band and a rivet ring.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r - 1, 0, 2 * kPi);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - r, cy - 5, 2 * r, 10);
    LitFill(cr, cx, cy, r, P("red_light"), P("red"), Darker(P("red"), 0.4));
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r, cy - 5);
    cairo_line_to(cr, cx + r, cy - 5);
    cairo_move_to(cr, cx - r, cy + 5);
    cairo_line_to(cr, cx + r, cy + 5);
    InkStroke(cr, 1.5, 0.8);
    cairo_restore(cr);
    for (int i = 0; i < 5; ++i) {
      cairo_arc(cr, cx - 14 + i * 7, cy, 1.4, 0, 2 * kPi);
      SetColor(cr, "metal_light");
      cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    InkStroke(cr, 2.5);
  } else {
    Ball(cr, cx, cy, r, P("bomb_light"), P("bomb"), Darker(P("bomb"), 0.5));
    // Fuse cap and a short, unlit fuse.
    cairo_save(cr);
    cairo_translate(cr, cx + 12, cy - 16);
    cairo_rotate(cr, 0.6);
    RoundedRect(cr, -6, -5, 12, 9, 2);
    LitFill(cr, 0, 0, 8, P("metal_light"), P("metal"), P("metal_dark"));
    InkStroke(cr, 2);
    cairo_restore(cr);
    cairo_move_to(cr, cx + 16, cy - 21);
    cairo_curve_to(cr, cx + 20, cy - 28, cx + 26, cy - 26, cx + 25, cy - 33);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, "ink");
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    SetColor(cr, "fuse");
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  Gloss(cr, cx, cy, r);
}

}  // namespace

void DrawMine(Canvas& c) {
  // A spiked mine whose lamp runs from green to red as it counts down.
  cairo_t* cr = c.cr;
  const double t = c.frames > 1 ? double(c.frame) / (c.frames - 1) : 0;
  const double cx = 32, cy = 38;
  for (int k = 0; k < 8; ++k) {
    double a = kPi * k / 4 + kPi / 8;
    cairo_move_to(cr, cx + std::cos(a) * 14, cy + std::sin(a) * 11);
    cairo_line_to(cr, cx + std::cos(a) * 25, cy + std::sin(a) * 19);
  }
  SetColor(cr, "ink");
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  SetColor(cr, "metal");
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Ellipse(cr, cx, cy, 21, 15);
  LitFill(cr, cx, cy, 22, P("bomb_light"), P("bomb"), Darker(P("bomb"), 0.5));
  InkStroke(cr, 2.5);
  // Countdown ring.
  cairo_save(cr);
  cairo_translate(cr, cx, cy - 2);
  cairo_scale(cr, 1, 0.75);
  cairo_arc(cr, 0, 0, 12, 0, 2 * kPi);
  SetColor(cr, "well");
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  if (t < 1) {
    cairo_arc(cr, 0, 0, 12, -kPi / 2, -kPi / 2 + 2 * kPi * (1 - t));
    SetColor(cr, Mix(P("meter_on"), P("red"), t));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Lamp: blinks brighter on every other frame of the countdown.
  Rgb lamp = t < 0.5 ? Mix(P("meter_on"), P("spark"), t * 2) : Mix(P("spark"), P("red"), t * 2 - 1);
  bool lit = c.frame == 0 || c.frame % 2 == 1;
  if (lit) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy - 3, 0, cx, cy - 3, 14);
    cairo_pattern_add_color_stop_rgba(g, 0, lamp.r, lamp.g, lamp.b, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, lamp.r, lamp.g, lamp.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy - 3, 14, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  Ball(cr, cx, cy - 3, 5.5, Lighter(lamp, lit ? 0.8 : 0.3), lit ? lamp : Darker(lamp, 0.3),
       Darker(lamp, 0.5), 2);
}

void DrawPipe(Canvas& c) {
  // Glass tubes pointing right: "1" one way, "2" both ways, "4" all four;
  // gravitation pipes ("g") glow violet and carry a gravity swirl.
  cairo_t* cr = c.cr;
  if (c.arg.size() != 2) throw std::runtime_error("pipe needs g or p and 1, 2 or 4");
  bool grav = c.arg[0] == 'g';
  int ways = c.arg[1] - '0';
  Rgb light = P(grav ? "grav_light" : "pipe_light"), base = P(grav ? "grav" : "pipe"),
      dark = P(grav ? "grav_dark" : "pipe_dark");
  auto tube = [&](bool vertical) {
    cairo_save(cr);
    if (vertical) {
      cairo_translate(cr, 32, 32);
      cairo_rotate(cr, kPi / 2);
      cairo_translate(cr, -32, -32);
    }
    cairo_rectangle(cr, 0, 19, 64, 26);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 19, 0, 45);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.35, base.r, base.g, base.b, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, 0.95);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_move_to(cr, 0, 19.5);
    cairo_line_to(cr, 64, 19.5);
    cairo_move_to(cr, 0, 44.5);
    cairo_line_to(cr, 64, 44.5);
    InkStroke(cr, 2.5);
    cairo_move_to(cr, 2, 24);
    cairo_line_to(cr, 62, 24);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Rims at both ends.
    for (double x : {1.0, 56.0}) {
      RoundedRect(cr, x, 15, 7, 34, 2.5);
      LitFill(cr, x + 3, 26, 20, P("metal_light"), P("metal"), P("metal_dark"));
      InkStroke(cr, 2);
    }
    cairo_restore(cr);
  };
  tube(false);
  if (ways == 4) tube(true);
  // Arrows.
  auto arrow = [&](double angle) {
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 8, -8);
    cairo_line_to(cr, 20, 0);
    cairo_line_to(cr, 8, 8);
    cairo_close_path(cr);
    SetColor(cr, "cloud");
    cairo_fill_preserve(cr);
    InkStroke(cr, 2);
    cairo_restore(cr);
  };
  if (ways == 1) {
    cairo_save(cr);
    cairo_translate(cr, -12, 0);
    arrow(0);
    cairo_restore(cr);
    arrow(0);
  } else {
    arrow(0);
    arrow(kPi);
    if (ways == 4) {
      arrow(kPi / 2);
      arrow(-kPi / 2);
    }
  }
  if (grav) {
    // Orbiting gravity pearl in the middle.
    cairo_arc(cr, 32, 32, 7, 0, 2 * kPi);
    LitFill(cr, 32, 32, 7, P("gold_light"), P("gold"), P("gold_dark"));
    InkStroke(cr, 2);
    cairo_arc(cr, 32, 32, 11, 0.2, kPi - 0.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
}

void DrawPuff(Canvas& c) {
  // A soft round puff of smoke, light on the top left.
  cairo_t* cr = c.cr;
  struct B {
    double x, y, r;
  };
  const B puffs[] = {{26, 36, 16}, {40, 34, 15}, {33, 24, 15}, {22, 26, 10}, {44, 44, 10}};
  for (const B& b : puffs) {
    cairo_pattern_t* g =
        cairo_pattern_create_radial(b.x - b.r * 0.3, b.y - b.r * 0.3, 0, b.x, b.y, b.r * 1.35);
    Rgb s = P("smoke"), d = P("cloud_shade");
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.55, s.r, s.g, s.b, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.85, d.r, d.g, d.b, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, d.r, d.g, d.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, b.x, b.y, b.r * 1.35, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

void DrawBlood(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_move_to(cr, 8, 1.5);
  cairo_curve_to(cr, 10, 6, 13.5, 8, 13.5, 10.5);
  cairo_arc(cr, 8, 10.5, 5.5, 0, kPi);
  cairo_curve_to(cr, 2.5, 8, 6, 6, 8, 1.5);
  cairo_close_path(cr);
  LitFill(cr, 8, 10, 7, P("red_light"), P("red"), Darker(P("red"), 0.45));
  cairo_set_source_rgba(cr, 0.35, 0.05, 0.1, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

namespace {

void SnowflakeArm(cairo_t* cr, double len, int style) {
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, len, 0);
  for (int b = 1; b <= 2; ++b) {
    double at = len * (style == 1 ? 0.35 + 0.25 * b : 0.3 + 0.3 * b);
    double bl = len * (style == 2 ? 0.42 - 0.1 * b : 0.3 - 0.06 * b);
    cairo_move_to(cr, at, 0);
    cairo_line_to(cr, at + bl * 0.6, -bl);
    cairo_move_to(cr, at, 0);
    cairo_line_to(cr, at + bl * 0.6, bl);
  }
}

}  // namespace

void DrawSnowflake(Canvas& c) {
  // Packed snow with a big crystal: weak and slippery, clearly not ice.
  cairo_t* cr = c.cr;
  RoundedRect(cr, 3, 3, 58, 58, 14);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 61);
  Rgb s = P("snow_shade"), i = P("ice");
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 1, (s.r + i.r) / 2, (s.g + i.g) / 2, (s.b + i.b) / 2, 0.85);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, "ice_dark", 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 32, 32);
  cairo_rotate(cr, c.frame * 0.35);
  for (int k = 0; k < 6; ++k) {
    cairo_save(cr);
    cairo_rotate(cr, k * kPi / 3);
    SnowflakeArm(cr, 24, c.frame);
    cairo_restore(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, "ice_dark");
  cairo_set_line_width(cr, 5.5);
  cairo_stroke_preserve(cr);
  SetColor(cr, "snow");
  cairo_set_line_width(cr, 2.8);
  cairo_stroke(cr);
  cairo_arc(cr, 0, 0, 5, 0, 2 * kPi);
  SetColor(cr, "snow");
  cairo_fill_preserve(cr);
  SetColor(cr, "ice_dark");
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawIceWall(Canvas& c) {
  // Eleven blocks of ice, each whole in itself: the same bevelled rim on all
  // four sides of every frame, so any frame sits beside any other (levels
  // use the codes as free wall styles) and a wall of any shape reads as
  // stacked blocks. The frames differ inside: facets, cracks and tint.
  cairo_t* cr = c.cr;
  const int seed = 3 + c.frame * 7;
  const Rgb wl = P("wall_light"), wd = P("wall_dark"), rim = P("wall_rim");
  // A slight tint of its own for each block, never far from the wall colour.
  const double tint = (Hash(seed, 1) - 0.5) * 0.16;
  const Rgb wm = tint > 0 ? Mix(P("wall"), wl, tint) : Mix(P("wall"), wd, -tint);
  const double B = 64.0, in = 1.0, rr = 5;
  cairo_save(cr);
  cairo_new_path(cr);
  RoundedRect(cr, in, in, B - 2 * in, B - 2 * in, rr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, B * 0.8, B);
    Rgb top = Mix(wl, wm, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, wm.r, wm.g, wm.b);
    cairo_pattern_add_color_stop_rgb(g, 1, Mix(wm, wd, 0.8).r, Mix(wm, wd, 0.8).g,
                                     Mix(wm, wd, 0.8).b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // Crystal facets: a jittered 2 x 2 grid cut into triangles; each leans
  // its own way and takes the light by how much it faces the top left.
  const int N = 2;
  const double step = B / N;
  struct Pt {
    double x, y;
  };
  std::vector<Pt> pts((N + 1) * (N + 1));
  for (int j = 0; j <= N; ++j)
    for (int i = 0; i <= N; ++i) {
      double jx = (Hash(seed * 31 + i, j) - 0.5) * step * 0.8;
      double jy = (Hash(seed * 37 + j, i + 91) - 0.5) * step * 0.8;
      if (i == 0 || i == N) jx = 0;
      if (j == 0 || j == N) jy = 0;
      pts[j * (N + 1) + i] = {i * step + jx, j * step + jy};
    }
  struct Tri {
    Pt a, b, c;
    double lum;
  };
  std::vector<Tri> tris;
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) {
      Pt p00 = pts[j * (N + 1) + i], p10 = pts[j * (N + 1) + i + 1];
      Pt p01 = pts[(j + 1) * (N + 1) + i], p11 = pts[(j + 1) * (N + 1) + i + 1];
      bool flip = Hash(seed + 500 + i, j) > 0.5;
      Tri t1 = flip ? Tri{p00, p10, p11, 0} : Tri{p00, p10, p01, 0};
      Tri t2 = flip ? Tri{p00, p11, p01, 0} : Tri{p10, p11, p01, 0};
      for (int k = 0; k < 2; ++k) {
        Tri& t = k == 0 ? t1 : t2;
        double nx = Hash(seed + 700 + i * 2 + k, j) * 2 - 1;
        double ny = Hash(seed + 900 + j * 2 + k, i) * 2 - 1;
        t.lum = -(nx + ny) * 0.5;  // -1 away from the light .. 1 facing it
        tris.push_back(t);
      }
    }
  auto path = [&](const Tri& t) {
    cairo_move_to(cr, t.a.x, t.a.y);
    cairo_line_to(cr, t.b.x, t.b.y);
    cairo_line_to(cr, t.c.x, t.c.y);
    cairo_close_path(cr);
  };
  for (const Tri& t : tris) {
    path(t);
    if (t.lum > 0)
      cairo_set_source_rgba(cr, wl.r, wl.g, wl.b, 0.4 * t.lum);
    else
      SetColor(cr, wd, -0.45 * t.lum);
    cairo_fill(cr);
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Tri& t : tris) {
    path(t);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Up to two cracks, each its own: a dark fissure with a bright lip that
  // wanders from a point near the middle and may branch once.
  const int cracks = int(Hash(seed, 3) * 2.7);
  for (int k = 0; k < cracks; ++k) {
    double x = 18 + Hash(seed + k, 5) * 28, y = 18 + Hash(seed + k, 6) * 28;
    double a = Hash(seed + k, 7) * 2 * kPi;
    const int segments = 3 + int(Hash(seed + k, 8) * 3);
    std::vector<Pt> line{{x, y}};
    for (int s = 0; s < segments; ++s) {
      a += (Hash(seed + k, 10 + s) - 0.5) * 1.4;
      const double len = 5 + Hash(seed + k, 20 + s) * 5;
      x = std::clamp(x + std::cos(a) * len, 7.0, 57.0);
      y = std::clamp(y + std::sin(a) * len, 7.0, 57.0);
      line.push_back({x, y});
    }
    const size_t at = 1 + size_t(Hash(seed + k, 30) * double(line.size() - 2));
    const double side = Hash(seed + k, 31) > 0.5 ? 1.0 : -1.0, ba = a + side * 1.1;
    const bool branch = Hash(seed + k, 32) > 0.35;
    for (int pass = 0; pass < 2; ++pass) {
      const double o = pass * 0.9;
      cairo_new_path(cr);
      for (const Pt& p : line) cairo_line_to(cr, p.x + o, p.y + o);
      if (branch) {
        const Pt m = line[at];
        cairo_move_to(cr, m.x + o, m.y + o);
        cairo_line_to(cr, m.x + std::cos(ba) * 7 + o, m.y + std::sin(ba) * 7 + o);
      }
      if (pass == 0)
        SetColor(cr, rim, 0.55);
      else
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
      cairo_set_line_width(cr, pass == 0 ? 1.6 : 1.0);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
  }
  // A glint on the upper left, as light on a polished face.
  if (Hash(seed, 40) > 0.25) {
    double x = 16 + Hash(seed, 60) * 14, y = 11 + Hash(seed, 80) * 8;
    for (int s = 0; s < 2; ++s) {
      cairo_move_to(cr, x + s * 7, y);
      cairo_line_to(cr, x + s * 7 - 9 + s * 3, y + 9 - s * 3);
      cairo_set_source_rgba(cr, 1, 1, 1, s == 0 ? 0.85 : 0.6);
      cairo_set_line_width(cr, s == 0 ? 3 : 2);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
  }
  if (c.frame == 10) {
    // Frost: a milky haze and a scatter of glitter, rims unchanged.
    cairo_rectangle(cr, 0, 0, B, B);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    for (int k = 0; k < 6; ++k)
      Sparkle(cr, 12 + Hash(5, k) * 40, 12 + Hash(6, k) * 40, 3 + Hash(7, k) * 3, 0.9);
  }
  cairo_restore(cr);  // the body clip
  // The rim, the same on every frame: a bright bevel on the lit top and
  // left, a deep one on the bottom and right, and a dark outline so walls
  // stand out from the sky and the white Clouds at any size.
  auto bevel = [&](double x0, double y0, double x1, double y1, Rgb col, double a) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    SetColor(cr, col, a);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
  };
  const double e = in + 2.6, f = B - in - 2.6;
  bevel(e, e, f, e, Rgb{1, 1, 1}, 0.85);
  bevel(e, e, e, f, Rgb{1, 1, 1}, 0.7);
  bevel(f, e + 1.7, f, f, rim, 0.55);
  bevel(e + 1.7, f, f, f, rim, 0.65);
  cairo_new_path(cr);
  RoundedRect(cr, in, in, B - 2 * in, B - 2 * in, rr);
  SetColor(cr, rim);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The enemies are seen from above and face right, mirror-symmetric about
// the line they look along: the game turns them to their heading, so every
// heading (and every angle of a turn) reads the same way.

void DrawJawz(Canvas& c) {
  // Toothy Jawz from above: a round body whose jaws at the front open from
  // shut (frame 0) to wide (4), eyes and brows over them, horns at the back.
  cairo_t* cr = c.cr;
  const double m = c.frame / 4.0;
  const double cx = 29, cy = 32, r = 22;
  // Horns sweeping back.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, cx - 6, cy + s * 16);
    cairo_line_to(cr, cx - 21, cy + s * 27);
    cairo_line_to(cr, cx - 15, cy + s * 9);
    cairo_close_path(cr);
    LitFill(cr, cx - 14, cy + s * 18, 8, P("teeth"), P("gold_light"), P("gold_dark"));
    InkStroke(cr, 2);
  }
  // Body with the mouth cut out of its front.
  const double half = 0.16 + 0.56 * m;  // half the jaws' opening, radians
  const double hx = cx;                 // where the jaws meet
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, half, 2 * kPi - half);
  cairo_line_to(cr, hx, cy);
  cairo_close_path(cr);
  TopFill(cr, cx, cy, r, P("jawz_light"), P("jawz"), P("jawz_dark"));
  InkStroke(cr, 2.5);
  // The open mouth: dark inside, teeth along both jaws.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, hx, cy);
  cairo_arc(cr, cx, cy, r + 1, -half, half);
  cairo_close_path(cr);
  cairo_clip_preserve(cr);
  SetColor(cr, "mouth");
  cairo_fill(cr);
  for (int s = -1; s <= 1; s += 2)
    for (int k = 0; k < 3; ++k) {
      // Teeth standing on the jaw at angle s * half, pointing into the mouth.
      const double a = s * half, ux = std::cos(a), uy = std::sin(a);
      const double d0 = 6 + k * 5.5, d1 = d0 + 5.5, dm = (d0 + d1) / 2;
      const double nx = -uy * s, ny = ux * s;  // across the jaw, into the mouth
      const double tip = 3 + 4 * m;
      cairo_move_to(cr, hx + ux * d0, cy + uy * d0);
      cairo_line_to(cr, hx + ux * dm - nx * tip, cy + uy * dm - ny * tip);
      cairo_line_to(cr, hx + ux * d1, cy + uy * d1);
      cairo_close_path(cr);
    }
  SetColor(cr, "teeth");
  cairo_fill_preserve(cr);
  InkStroke(cr, 1.1);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, hx, cy);
  cairo_line_to(cr, cx + std::cos(half) * r, cy + std::sin(half) * r);
  cairo_move_to(cr, hx, cy);
  cairo_line_to(cr, cx + std::cos(half) * r, cy - std::sin(half) * r);
  InkStroke(cr, 2.2);
  Glow(cr, cx - 6, cy, 11, 0.35);
  // Eyes on top, looking ahead, under heavy brows that meet over the jaws.
  for (int s = -1; s <= 1; s += 2) {
    double ex = cx - 6, ey = cy + s * 10;
    Ellipse(cr, ex, ey, 6, 5.5);
    SetColor(cr, "eye");
    cairo_fill_preserve(cr);
    InkStroke(cr, 2);
    cairo_arc(cr, ex + 2.2, ey, 2.8, 0, 2 * kPi);
    SetColor(cr, "pupil");
    cairo_fill(cr);
    cairo_arc(cr, ex + 1.4, ey - s * 0.8, 0.9, 0, 2 * kPi);
    SetColor(cr, "eye");
    cairo_fill(cr);
    cairo_move_to(cr, ex - 6, ey + s * 6);
    cairo_line_to(cr, ex + 7, ey - s * (1.5 + 1.5 * m));
    InkStroke(cr, 3.2);
  }
}

void DrawLookie(Canvas& c) {
  // One-eyed Lookie from above: a fuzzy violet ball with its single eye at
  // the front, lids opening from frame 0 to 4, an antenna trailing behind.
  cairo_t* cr = c.cr;
  const double t = c.frame / 4.0;
  const double cx = 30, cy = 32, r = 21;
  // Antenna: from the middle of the back, swaying as it trails.
  double sway = (t - 0.5) * 9;
  cairo_move_to(cr, cx - 10, cy);
  cairo_curve_to(cr, cx - 18, cy, cx - 22, cy + sway * 0.5, cx - 25, cy + sway);
  InkStroke(cr, 2.5);
  Ball(cr, cx - 26, cy + sway, 3.5, P("gold_light"), P("gold"), P("gold_dark"), 1.8);
  // Fuzzy scalloped body.
  cairo_new_path(cr);
  const int bumps = 16;
  for (int k = 0; k <= bumps; ++k) {
    double a = 2 * kPi * k / bumps;
    double rr = r + 2.2 * ((k % 2) ? 1 : -0.3);
    double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
    if (k == 0)
      cairo_move_to(cr, x, y);
    else {
      double am = 2 * kPi * (k - 0.5) / bumps;
      cairo_curve_to(cr, cx + std::cos(am) * (r + 3.5), cy + std::sin(am) * (r + 3.5),
                     cx + std::cos(am) * (r + 3.5), cy + std::sin(am) * (r + 3.5), x, y);
    }
  }
  cairo_close_path(cr);
  TopFill(cr, cx, cy, r + 2, P("lookie_light"), P("lookie"), P("lookie_dark"));
  InkStroke(cr, 2.5);
  Glow(cr, cx - 8, cy, 10, 0.3);
  // The eye, at the front, looking ahead.
  const double ex = cx + 8, er = 12;
  const double open = 0.45 + 0.55 * t;
  Ellipse(cr, ex, cy, er, er);
  SetColor(cr, "eye");
  cairo_fill_preserve(cr);
  InkStroke(cr, 2.2);
  cairo_save(cr);
  Ellipse(cr, ex, cy, er - 1, er - 1);
  cairo_clip(cr);
  double px = ex + 4.5;
  cairo_arc(cr, px, cy, 6.5, 0, 2 * kPi);
  SetColor(cr, "iris");
  cairo_fill(cr);
  cairo_arc(cr, px + 0.5, cy, 2.8 + 1.2 * (1 - t), 0, 2 * kPi);
  SetColor(cr, "pupil");
  cairo_fill(cr);
  cairo_arc(cr, px - 1.5, cy, 1.6, 0, 2 * kPi);
  SetColor(cr, "eye");
  cairo_fill(cr);
  // Lids closing from both sides of the line of sight: what shows of the
  // eye is an almond that widens with the frame.
  const double gap = std::max(1.0, open * er);
  const double R = (er * er + gap * gap) / (2 * gap), off = R - gap;
  const double half = std::asin(std::min(1.0, er / R));
  cairo_new_path(cr);
  cairo_rectangle(cr, ex - er - 2, cy - er - 2, 2 * er + 4, 2 * er + 4);
  cairo_new_sub_path(cr);
  cairo_arc(cr, ex, cy + off, R, -kPi / 2 - half, -kPi / 2 + half);
  cairo_arc(cr, ex, cy - off, R, kPi / 2 - half, kPi / 2 + half);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  TopFill(cr, cx, cy, r, P("lookie_light"), P("lookie"), P("lookie_dark"));
  cairo_new_path(cr);
  cairo_arc(cr, ex, cy + off, R, -kPi / 2 - half, -kPi / 2 + half);
  cairo_new_sub_path(cr);
  cairo_arc(cr, ex, cy - off, R, kPi / 2 - half, kPi / 2 + half);
  InkStroke(cr, 2);
  cairo_restore(cr);
}

namespace {

// Smoke as one lit mass: every puff's shaded underside first (offset to the
// bottom right), then every puff's lit body over them, so the cluster reads
// as one cloud of smoke with its shadow away from the top-left light.
struct Smoke {
  double x, y, r, a, warm;
};

void SmokeMass(cairo_t* cr, const std::vector<Smoke>& puffs) {
  for (int pass = 0; pass < 2; ++pass)
    for (const Smoke& p : puffs) {
      if (p.a <= 0.01 || p.r <= 0.5) continue;
      cairo_pattern_t* g;
      if (pass == 0) {
        Rgb edge = Mix(Mix(P("cloud_edge"), P("ink"), 0.2), P("fire_dark"), p.warm * 0.5);
        double x = p.x + p.r * 0.14, y = p.y + p.r * 0.18;
        g = cairo_pattern_create_radial(x, y, 0, x, y, p.r);
        cairo_pattern_add_color_stop_rgba(g, 0, edge.r, edge.g, edge.b, p.a * 0.85);
        cairo_pattern_add_color_stop_rgba(g, 0.75, edge.r, edge.g, edge.b, p.a * 0.7);
        cairo_pattern_add_color_stop_rgba(g, 1, edge.r, edge.g, edge.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, p.r, 0, 2 * kPi);
      } else {
        Rgb hi = Mix(P("smoke"), P("fire_light"), p.warm);
        Rgb body = Mix(P("cloud_shade"), P("fire"), p.warm * 0.6);
        double r = p.r * 0.86;
        g = cairo_pattern_create_radial(p.x - r * 0.35, p.y - r * 0.4, 0, p.x, p.y, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, p.a);
        cairo_pattern_add_color_stop_rgba(g, 0.4, hi.r, hi.g, hi.b, p.a);
        cairo_pattern_add_color_stop_rgba(g, 0.8, body.r, body.g, body.b, p.a * 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, body.r, body.g, body.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, p.x, p.y, r, 0, 2 * kPi);
      }
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
}

}  // namespace

void DrawExplosion(Canvas& c) {
  // 14 frames: a flash, a growing fireball, then the fire sinks into a puff
  // of smoke that rises, opens and thins away while sparks fly out and fall.
  cairo_t* cr = c.cr;
  const double t = double(c.frame) / (c.frames - 1);
  const double cx = 32, cy = 32;
  double grow = Smooth(std::min(1.0, t / 0.45));
  // The fire holds to 0.6 and is gone by 0.85; the smoke builds from 0.3,
  // holds, and thins from 0.7 to a last faint wisp.
  double fire = t < 0.6 ? 1.0 : std::max(0.0, 1 - (t - 0.6) / 0.25);
  double late = std::max(0.0, (t - 0.55) / 0.45);  // 0 .. 1 over the smoke's life
  double smoke = t < 0.3 ? 0.0 : std::min(1.0, (t - 0.3) / 0.25);
  if (t > 0.75) smoke = 1 - 0.8 * std::pow((t - 0.75) / 0.25, 1.5);
  // Drawn as a group and faded out towards the cell's edge, so no puff or
  // spark is ever cut off square.
  cairo_push_group(cr);
  std::vector<Smoke> puffs;
  // Smoke ring behind the fire: puffs that drift up and apart as they thin.
  if (smoke > 0) {
    for (int k = 0; k < 7; ++k) {
      double a = k * 2 * kPi / 7 + 0.4 + 0.25 * late;
      double rr = 13 + 11 * grow + 6 * late;
      double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr - 5 * t - 6 * late * late;
      double pr = 9 + 4 * t + 3 * late - 2 * late * late;
      double each = smoke * (0.8 + 0.2 * Hash(k, 17)) * (1 - 0.35 * late * Hash(k, 23));
      puffs.push_back({x, y, pr, 0.9 * each, fire * 0.25});
    }
  }
  // The heart of the smoke: a cluster that swallows the dying fire, rises
  // and opens into separate wisps.
  if (late > 0) {
    double body = std::min(1.0, late / 0.3) * (1 - 0.75 * late * late);
    struct W {
      double dx, dy, r;
    };
    const W wisps[] = {{0, 0, 13}, {-9, 4, 10}, {9, 3, 10}, {-4, -8, 10}, {6, -9, 9}};
    for (int k = 0; k < 5; ++k) {
      const W& w = wisps[k];
      double open = 1 + 0.9 * late;
      double x = cx + w.dx * open, y = cy + w.dy * open - 12 * late;
      double r = w.r * (0.75 + 0.45 * late) * (1 - 0.25 * late * late);
      puffs.push_back({x, y, r, 0.92 * body * (k == 0 ? 1 : 0.85), 0.35 * fire});
    }
  }
  SmokeMass(cr, puffs);
  if (fire > 0) {
    // Star burst, shrinking as it dies.
    const int spikes = 10;
    double ro = (8 + 22 * grow) * (0.55 + 0.45 * fire), ri = ro * 0.58;
    cairo_new_path(cr);
    for (int k = 0; k < 2 * spikes; ++k) {
      double a = kPi * k / spikes + 0.15 * c.frame;
      double rr = (k % 2 == 0) ? ro * (0.85 + 0.15 * Hash(c.frame, k)) : ri;
      cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, ro);
    Rgb fl = P("fire_light"), f = P("fire"), fd = P("fire_dark");
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, fire);
    cairo_pattern_add_color_stop_rgba(g, 0.3, fl.r, fl.g, fl.b, fire);
    cairo_pattern_add_color_stop_rgba(g, 0.65, f.r, f.g, f.b, fire);
    cairo_pattern_add_color_stop_rgba(g, 1, fd.r, fd.g, fd.b, fire);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, Darker(P("fire_dark"), 0.3), 0.8 * fire);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Hot core.
    Glow(cr, cx, cy, (1 - t) * 12 + 2, fire);
  }
  // Sparks: a first ring while the fire grows, then embers that fly on,
  // drop a little and dwindle, still glinting in the last frame.
  for (int k = 0; k < 6; ++k) {
    double a = k * kPi / 3 + 0.5;
    double d = 10 + 24 * t;
    if (d > 30) continue;
    Sparkle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 4 * (1 - t) + 1, fire);
  }
  if (t > 0.45) {
    double e = (t - 0.45) / 0.55;  // 0 .. 1
    for (int k = 0; k < 8; ++k) {
      double a = k * 2 * kPi / 8 + 0.2 + 0.3 * Hash(k, 5);
      double d = 13 + (8 + 5 * Hash(k, 7)) * std::sqrt(e);
      double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d + 7 * e * e;
      double glow = (1 - 0.75 * e) * (k % 2 == 0 || e < 0.7 ? 1.0 : 0.5);
      double r = 1.2 + 2.3 * (1 - e);
      // A short trail back towards the centre.
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x - std::cos(a) * (4 + 3 * (1 - e)),
                    y - std::sin(a) * (4 + 3 * (1 - e)) - 1.5 * e);
      SetColor(cr, "fire", 0.6 * glow);
      cairo_set_line_width(cr, 1.4);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      cairo_arc(cr, x, y, r, 0, 2 * kPi);
      SetColor(cr, "spark", glow);
      cairo_fill_preserve(cr);
      SetColor(cr, "fire_dark", 0.9 * glow);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      if (k % 3 == 0) Sparkle(cr, x, y, r + 2.5, glow);
    }
  }
  cairo_pattern_t* art = cairo_pop_group(cr);
  cairo_pattern_t* edge = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 32);
  cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(edge, 0.78, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(edge, 1, 0, 0, 0, 0);
  cairo_set_source(cr, art);
  cairo_mask(cr, edge);
  cairo_pattern_destroy(edge);
  cairo_pattern_destroy(art);
}

void DrawTerminal(Canvas& c) {
  // The Terminal: a console with a radio antenna; frame 0 idle, the others
  // send waves, played in a loop once it has been pushed.
  cairo_t* cr = c.cr;
  const bool active = c.frame > 0;
  const double t = c.frame / 13.0;
  // Antenna.
  cairo_move_to(cr, 44, 18);
  cairo_line_to(cr, 50, 5);
  InkStroke(cr, 3);
  Ball(cr, 50, 5, 3.5, P("red_light"), active && c.frame % 2 ? P("spark") : P("red"),
       Darker(P("red"), 0.4), 1.8);
  // Body.
  RoundedRect(cr, 8, 16, 48, 42, 8);
  LitFill(cr, 24, 30, 40, P("metal_light"), P("metal"), P("metal_dark"));
  InkStroke(cr, 2.5);
  // Screen.
  RoundedRect(cr, 14, 21, 36, 22, 4);
  SetColor(cr, "screen");
  cairo_fill_preserve(cr);
  InkStroke(cr, 2);
  cairo_save(cr);
  RoundedRect(cr, 15, 22, 34, 20, 3);
  cairo_clip(cr);
  Rgb glow = P("screen_glow");
  if (active) {
    for (int k = 0; k < 3; ++k) {
      double ph = std::fmod(t + k / 3.0, 1.0);
      cairo_arc(cr, 32, 42, 4 + ph * 26, kPi * 1.1, kPi * 1.9);
      SetColor(cr, glow, 1 - ph);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
    }
  } else {
    // Idle: a calm baseline and a cursor.
    cairo_move_to(cr, 17, 33);
    for (int x = 17; x <= 47; x += 2) cairo_line_to(cr, x, 33 + std::sin(x * 0.5) * 1.2);
    SetColor(cr, glow, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, 15, 22, 34, 7);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
  cairo_fill(cr);
  cairo_restore(cr);
  // Push button and keys.
  Ball(cr, 20, 50, 4, P("red_light"), P("red"), Darker(P("red"), 0.4), 1.8);
  for (int k = 0; k < 3; ++k) {
    RoundedRect(cr, 29 + k * 8, 47, 6, 5, 1.5);
    SetColor(cr, k == (c.frame % 3) && active ? P("screen_glow") : P("metal_dark"));
    cairo_fill(cr);
  }
}

void DrawExit(Canvas& c) {
  // The Exit: an arched gate in the clouds; frames 0 (shut) to 6 (open)
  // slide its doors apart over a warm light.
  cairo_t* cr = c.cr;
  const double t = c.frame / 6.0;
  const double x0 = 12, x1 = 52, top = 8, bottom = 58;
  auto arch = [&](double in) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + in, bottom - in * 0.3);
    cairo_line_to(cr, x0 + in, top + 20);
    cairo_arc(cr, 32, top + 20, 20 - in, kPi, 2 * kPi);
    cairo_line_to(cr, x1 - in, bottom - in * 0.3);
    cairo_close_path(cr);
  };
  // Frame.
  arch(-4);
  LitFill(cr, 32, 28, 30, P("gold_light"), P("gold"), P("gold_dark"));
  InkStroke(cr, 2.5);
  // Light behind the doors.
  arch(1);
  cairo_pattern_t* g = cairo_pattern_create_radial(32, 36, 2, 32, 36, 28);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  Rgb s = P("sun_light"), sr = P("sun");
  cairo_pattern_add_color_stop_rgb(g, 0.5, s.r, s.g, s.b);
  cairo_pattern_add_color_stop_rgb(g, 1, sr.r, sr.g, sr.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  cairo_clip(cr);
  // Doors.
  double gap = 20 * Smooth(t);
  for (int side = -1; side <= 1; side += 2) {
    double xa = side < 0 ? x0 : 32 + gap, xb = side < 0 ? 32 - gap : x1;
    if (xb - xa < 0.5) continue;
    cairo_rectangle(cr, xa, top, xb - xa, bottom - top);
    cairo_pattern_t* d = cairo_pattern_create_linear(xa, 0, xb, 0);
    Rgb b = P("button"), bd = P("button_dark");
    cairo_pattern_add_color_stop_rgb(d, 0, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(d, 1, bd.r, bd.g, bd.b);
    cairo_set_source(cr, d);
    cairo_fill(cr);
    cairo_pattern_destroy(d);
    cairo_move_to(cr, side < 0 ? xb : xa, top);
    cairo_line_to(cr, side < 0 ? xb : xa, bottom);
    InkStroke(cr, 2);
    // Half a star on each door.
    cairo_save(cr);
    cairo_rectangle(cr, xa, top, xb - xa, bottom - top);
    cairo_clip(cr);
    double sx = side < 0 ? 32 - gap : 32 + gap;
    Sparkle(cr, sx, 34, 9, 0.95);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  arch(1);
  InkStroke(cr, 2);
  if (t > 0.5) {
    Sparkle(cr, 32, 30, 4 + 8 * (t - 0.5) * 2, 1);
    Sparkle(cr, 24, 20, 3 * (t - 0.5) * 2 + 1, 0.8);
    Sparkle(cr, 41, 44, 3 * (t - 0.5) * 2 + 1, 0.8);
  }
  // A cloud doorstep.
  CloudMass(cr, 4, 48, 56, 16, 0.0, 1.0, true);
}

void DrawQuestion(Canvas& c) {
  // A golden question mark in a bubble that bobs and turns.
  cairo_t* cr = c.cr;
  const double t = c.T();
  const double dy = 3 * std::sin(2 * kPi * t);
  const double sx = 0.7 + 0.3 * std::cos(2 * kPi * t);
  const double cx = 32, cy = 32 + dy;
  cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 8, cx, cy, 30);
  Rgb gl = P("gold_light");
  cairo_pattern_add_color_stop_rgba(halo, 0, gl.r, gl.g, gl.b, 0.5 + 0.2 * std::sin(2 * kPi * t));
  cairo_pattern_add_color_stop_rgba(halo, 1, gl.r, gl.g, gl.b, 0);
  cairo_set_source(cr, halo);
  cairo_arc(cr, cx, cy, 30, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(halo);
  Ellipse(cr, cx, cy, 24, 24);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill_preserve(cr);
  SetColor(cr, "cloud_edge", 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, sx, 1);
  Text(cr, "?", 0, 1, 44, P("gold"), P("ink"), 5);
  cairo_restore(cr);
  Gloss(cr, cx, cy, 24, 0.7);
}

void DrawLightning(Canvas& c) {
  // Bolts inside a Thundercloud; each frame a different zigzag.
  cairo_t* cr = c.cr;
  const int k = c.frame;
  std::vector<std::pair<double, double>> pts;
  double x = 22 + Hash(k, 1) * 20, y = 8;
  pts.push_back({x, y});
  for (int s = 0; s < 5; ++s) {
    x += (s % 2 ? 1 : -1) * (6 + Hash(k, s + 2) * 8);
    y += 8 + Hash(k, s + 9) * 3;
    x = std::clamp(x, 8.0, 56.0);
    pts.push_back({x, y});
  }
  auto path = [&] {
    cairo_new_path(cr);
    for (auto& p : pts) cairo_line_to(cr, p.first, p.second);
  };
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  path();
  Rgb sp = P("spark");
  SetColor(cr, sp, 0.35);
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
  path();
  SetColor(cr, "ink");
  cairo_set_line_width(cr, 6.5);
  cairo_stroke(cr);
  path();
  SetColor(cr, sp);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  path();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // A short side branch.
  auto [bx, by] = pts[2];
  cairo_move_to(cr, bx, by);
  cairo_line_to(cr, bx + (k % 2 ? 10 : -10), by + 9);
  SetColor(cr, sp);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

void DrawBomb(Canvas& c) { Bomb(c, false); }
void DrawRemoteBomb(Canvas& c) { Bomb(c, true); }

}  // namespace art
