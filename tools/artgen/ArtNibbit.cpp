// ArtNibbit: Nibbit, the green worm, in every state. One parametric body
// (a tapered spine of rings, a round head with big eyes) drawn in poses.
// Horizontal frames face left with the head in the left cell; vertical
// frames face up with the head in the top cell; the two-frame sheets hold
// them in the halves SetTexHalf selects (upper/lower, left/right).
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/artgen/ArtCommon.h"

namespace art {

namespace {

Rgb P(const char* n) { return Pal()[n]; }

struct Pt {
  double x, y;
};

struct Pose {
  std::vector<Pt> spine;  // tail first, neck last
  Pt head{32, 28};
  double headR = 17;
  double bodyW = 9;        // half thickness at the neck
  Pt face{0, 0};           // looking direction; (0,0) looks at the viewer
  bool topView = false;    // vertical frames: face towards the frame's top
  double eyeOpen = 1;      // 0 closed
  bool happyEyes = false;  // closed as ^ ^ instead of - -
  bool squint = false;     // effort: > <
  Pt look{0, 0};
  double mouth = 0;   // 0 smile, up to 1 wide open
  double tongue = 0;  // 0 in, 1 fully out
  double squashX = 1, squashY = 1;
  double tilt = 0;  // head tilt in radians
  int zzz = 0;
  double scale = 1, spin = 0, alpha = 1;
  bool cheeks = false;
};

Pt CatmullRom(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3, double t) {
  double t2 = t * t, t3 = t2 * t;
  auto f = [&](double a, double b, double c, double d) {
    return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                  (-a + 3 * b - 3 * c + d) * t3);
  };
  return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

std::vector<Pt> Sample(const std::vector<Pt>& c) {
  std::vector<Pt> out;
  if (c.size() < 2) return c;
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    const Pt& p0 = c[i ? i - 1 : 0];
    const Pt& p3 = c[std::min(i + 2, c.size() - 1)];
    double len = std::hypot(c[i + 1].x - c[i].x, c[i + 1].y - c[i].y);
    int n = std::max(2, int(len));
    for (int k = 0; k < n; ++k) out.push_back(CatmullRom(p0, c[i], c[i + 1], p3, double(k) / n));
  }
  out.push_back(c.back());
  return out;
}

void Body(cairo_t* cr, const Pose& p) {
  std::vector<Pt> s = Sample(p.spine);
  if (s.size() < 2) return;
  const size_t n = s.size();
  auto radius = [&](size_t i) { return p.bodyW * (0.55 + 0.45 * double(i) / (n - 1)); };
  // Ink, dark side, body, light side: stacked discs make a tapered tube.
  for (int pass = 0; pass < 4; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      double r = radius(i);
      double ox = 0, oy = 0;
      switch (pass) {
        case 0:
          r += 2.5;
          SetColor(cr, "ink");
          break;
        case 1: SetColor(cr, "worm_dark"); break;
        case 2:
          r *= 0.8;
          ox = -r * 0.15;
          oy = -r * 0.2;
          SetColor(cr, "worm");
          break;
        case 3:
          r *= 0.3;
          ox = -r * 0.9;
          oy = -r * 1.5;
          SetColor(cr, "worm_light", 0.8);
          break;
      }
      cairo_arc(cr, s[i].x + ox, s[i].y + oy, r, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  // Rings across the body.
  double acc = 0;
  for (size_t i = 1; i < n; ++i) {
    acc += std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y);
    if (acc < 7 || i + 6 > n) continue;
    acc = 0;
    double dx = s[i].x - s[i - 1].x, dy = s[i].y - s[i - 1].y, l = std::hypot(dx, dy);
    if (l == 0) continue;
    double nx = -dy / l, ny = dx / l, r = radius(i) * 0.8;
    cairo_move_to(cr, s[i].x + nx * r, s[i].y + ny * r);
    cairo_curve_to(cr, s[i].x + nx * r * 0.3 + dx / l * 2, s[i].y + ny * r * 0.3 + dy / l * 2,
                   s[i].x - nx * r * 0.3 + dx / l * 2, s[i].y - ny * r * 0.3 + dy / l * 2,
                   s[i].x - nx * r, s[i].y - ny * r);
    SetColor(cr, "worm_dark", 0.6);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
}

void Eye(cairo_t* cr, const Pose& p, double ex, double ey, double rx, double ry, int side) {
  if (p.squint) {
    cairo_move_to(cr, ex - rx * 0.7 * side, ey - ry * 0.5);
    cairo_line_to(cr, ex + rx * 0.6 * side, ey);
    cairo_line_to(cr, ex - rx * 0.7 * side, ey + ry * 0.5);
    InkStroke(cr, 2.5);
    return;
  }
  if (p.eyeOpen <= 0.05) {
    if (p.happyEyes)
      cairo_arc(cr, ex, ey + ry * 0.3, rx * 0.75, kPi * 1.15, kPi * 1.85);
    else
      cairo_arc(cr, ex, ey - ry * 0.1, rx * 0.75, kPi * 0.15, kPi * 0.85);
    InkStroke(cr, 2.5);
    return;
  }
  Ellipse(cr, ex, ey, rx, ry);
  SetColor(cr, "eye");
  cairo_fill_preserve(cr);
  InkStroke(cr, 2);
  cairo_save(cr);
  Ellipse(cr, ex, ey, rx - 1, ry - 1);
  cairo_clip(cr);
  double lx = p.look.x + p.face.x, ly = p.look.y + p.face.y;
  double px = ex + lx * rx * 0.4, py = ey + ly * ry * 0.35 + ry * 0.1;
  Ellipse(cr, px, py, rx * 0.55, ry * 0.5);
  SetColor(cr, "pupil");
  cairo_fill(cr);
  cairo_arc(cr, px - rx * 0.2, py - ry * 0.2, rx * 0.2, 0, 2 * kPi);
  SetColor(cr, "eye");
  cairo_fill(cr);
  cairo_arc(cr, px + rx * 0.18, py + ry * 0.2, rx * 0.09, 0, 2 * kPi);
  cairo_fill(cr);
  if (p.eyeOpen < 1) {
    double lid = ey - ry + (1 - p.eyeOpen) * 2 * ry;
    cairo_rectangle(cr, ex - rx - 1, ey - ry - 1, 2 * rx + 2, lid - (ey - ry) + 1);
    SetColor(cr, "worm");
    cairo_fill(cr);
    cairo_move_to(cr, ex - rx, lid);
    cairo_line_to(cr, ex + rx, lid);
    InkStroke(cr, 2);
  }
  cairo_restore(cr);
}

void Head(cairo_t* cr, const Pose& p) {
  const double r = p.headR;
  cairo_save(cr);
  cairo_translate(cr, p.head.x, p.head.y);
  cairo_rotate(cr, p.tilt);
  cairo_scale(cr, p.squashX, p.squashY);
  Ball(cr, 0, 0, r, P("worm_light"), P("worm"), P("worm_dark"));
  Gloss(cr, 0, 0, r, 0.55);
  // Feature layout: side view shifts the face towards p.face; the top view
  // (vertical frames) puts the mouth at the leading edge.
  double fx = p.face.x, fy = p.face.y;
  double ex0, ey0, mx, my;
  if (p.topView) {
    ex0 = fx * r * 0.05;
    ey0 = fy * r * 0.05 + 2;
    mx = fx * r * 0.62;
    my = fy * r * 0.62;
  } else {
    ex0 = fx * r * 0.32;
    ey0 = -r * 0.2;
    mx = fx * r * 0.52;
    my = r * 0.45;
  }
  double spread = r * (p.topView ? 0.45 : (std::abs(fx) > 0.5 ? 0.36 : 0.42));
  double erx = r * 0.36, ery = r * 0.46;
  // Cheeks.
  if (p.cheeks || p.mouth > 0.6) {
    for (int s = -1; s <= 1; s += 2) {
      Ellipse(cr, ex0 + s * spread * 1.25, my - r * 0.1, r * 0.2, r * 0.13);
      SetColor(cr, "tongue", 0.45);
      cairo_fill(cr);
    }
  }
  // Mouth.
  if (p.mouth <= 0.02 && p.tongue <= 0.02 && p.topView) {
    // Seen from behind the head while crawling up: no mouth to show.
  } else if (p.mouth <= 0.02 && p.tongue <= 0.02) {
    double w = r * 0.32;
    cairo_move_to(cr, mx - w, my - r * 0.08);
    cairo_curve_to(cr, mx - w * 0.4, my + r * 0.18, mx + w * 0.4, my + r * 0.18, mx + w,
                   my - r * 0.08);
    InkStroke(cr, 2.2);
  } else {
    double m = std::max(p.mouth, 0.3 * (p.tongue > 0));
    double rx = r * (0.2 + 0.14 * m), ry = r * (0.08 + 0.3 * m);
    if (p.topView) std::swap(rx, ry), rx = r * (0.22 + 0.1 * m), ry = r * (0.1 + 0.18 * m);
    Ellipse(cr, mx, my, rx, ry);
    SetColor(cr, "mouth");
    cairo_fill_preserve(cr);
    InkStroke(cr, 2);
    if (p.tongue <= 0.02 && m > 0.3) {
      cairo_save(cr);
      Ellipse(cr, mx, my, rx, ry);
      cairo_clip(cr);
      Ellipse(cr, mx, my + ry * 0.75, rx * 0.7, ry * 0.5);
      SetColor(cr, "tongue");
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
  if (p.tongue > 0.02) {
    // The tongue reaches out along the face direction.
    double dx = fx, dy = fy;
    if (dx == 0 && dy == 0) dy = 1;
    double len = r * (0.3 + 0.75 * p.tongue);
    double tx = mx + dx * len, ty = my + dy * len;
    cairo_move_to(cr, mx, my);
    cairo_line_to(cr, tx, ty);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, "ink");
    cairo_set_line_width(cr, r * 0.42 + 4);
    cairo_stroke(cr);
    cairo_move_to(cr, mx, my);
    cairo_line_to(cr, tx, ty);
    SetColor(cr, "tongue");
    cairo_set_line_width(cr, r * 0.42);
    cairo_stroke(cr);
    cairo_move_to(cr, mx + dx * len * 0.3, my + dy * len * 0.3);
    cairo_line_to(cr, tx - dx * 3, ty - dy * 3);
    SetColor(cr, "mouth", 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // Eyes.
  for (int s = -1; s <= 1; s += 2) {
    double ex = ex0 + s * spread, ey = ey0;
    if (p.topView && std::abs(fx) > 0.5) std::swap(ex, ey);
    double shrink = (!p.topView && fx * s > 0.3) ? 0.92 : 1.0;  // nearer eye looks larger
    Eye(cr, p, ex, ey, erx * shrink, ery * shrink, s);
  }
  cairo_restore(cr);
}

void Zzz(cairo_t* cr, int count, double x, double y) {
  for (int k = 0; k < count; ++k) {
    double s = 7 + k * 2.5;
    Text(cr, "z", x + k * 7, y - k * 8, s, P("cloud"), P("ink"), 2.5);
  }
}

void DrawPose(cairo_t* cr, const Pose& p, double cx = 0, double cy = 0) {
  cairo_save(cr);
  if (p.scale != 1 || p.spin != 0) {
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, p.spin);
    cairo_scale(cr, p.scale, p.scale);
    cairo_translate(cr, -cx, -cy);
  }
  if (p.alpha < 1) cairo_push_group(cr);
  Body(cr, p);
  Head(cr, p);
  if (p.alpha < 1) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, p.alpha);
  }
  cairo_restore(cr);
  if (p.zzz > 0) Zzz(cr, p.zzz, p.head.x + 16, p.head.y - 12);
}

// --- poses -----------------------------------------------------------

// Front view in one 64 x 64 cell: the body coils under the head.
Pose Front() {
  Pose p;
  p.spine = {{54, 52}, {47, 58}, {34, 59}, {22, 56}, {20, 49}, {28, 45}, {32, 40}};
  p.head = {32, 27};
  p.headR = 18;
  return p;
}

// Side view facing left, 128 x 64, head in the left cell; hump 0..1 lifts
// the middle of the body, gather 0..1 pulls the tail in (turning away).
Pose Side(double hump, double gather, double headX = 28) {
  Pose p;
  double tail = 112 - gather * 52;
  double mid = (tail + 46) / 2;
  p.spine = {{tail, 50},
             {(tail + mid) / 2 + 4, 50 - hump * 4},
             {mid, 48 - hump * 20},
             {(mid + 46) / 2, 46 - hump * 8},
             {46, 44},
             {headX + 10, 38}};
  p.head = {headX, 32};
  p.headR = 17;
  p.face = {-1, 0};
  return p;
}

// Top view facing up, 64 x 128, head in the top cell; wave bends the body,
// squeeze shortens it.
Pose Vertical(double wave, double squeeze) {
  Pose p;
  double tail = 118 - squeeze * 16;
  p.spine.clear();
  const int n = 6;
  for (int k = 0; k <= n; ++k) {
    double f = double(k) / n;  // 0 tail .. 1 neck
    double y = tail + (44 - tail) * f;
    double x = 32 + wave * 9 * std::sin(f * kPi * 1.6 + 0.6) * (1 - f * 0.7);
    p.spine.push_back({x, y});
  }
  p.head = {32, 28};
  p.headR = 17;
  p.face = {0, -1};
  p.topView = true;
  return p;
}

void Half(cairo_t* cr, int half, const Pose& p, double cx, double cy) {
  // Draws into the half of a 128 x 128 sheet: 1 upper, 2 lower, 3 left, 4 right.
  cairo_save(cr);
  double ox = half == 4 ? 64 : 0, oy = half == 2 ? 64 : 0;
  cairo_rectangle(cr, ox, oy, half >= 3 ? 64 : 128, half >= 3 ? 128 : 64);
  cairo_clip(cr);
  cairo_translate(cr, ox, oy);
  DrawPose(cr, p, cx, cy);
  cairo_restore(cr);
}

Pose SheetFrame(const std::string& name, int k) {
  // k: which frame of the sheet's name, 0 or 1 (upper/lower or left/right).
  auto moving = [](int f) {  // horizontal crawl, f = 0 rest .. 2 full hump
    static const double hump[3] = {0.0, 0.45, 1.0};
    Pose p = Side(hump[f], f * 0.08, 28 + f * 1.5);
    return p;
  };
  auto vertical = [](int f) {  // vertical crawl, f = 0..3
    static const double wave[4] = {0.25, 0.6, 0.9, -0.6};
    static const double sq[4] = {0.0, 0.3, 0.7, 0.45};
    return Vertical(wave[f], sq[f]);
  };
  if (name == "MovingHor@12") return moving(1 + k);
  if (name == "MovingVer@01") return vertical(k);
  if (name == "MovingVer@23") return vertical(2 + k);
  if (name == "EatingHor@12" || name == "EatingHor@34") {
    static const double open[4] = {0.3, 0.6, 0.85, 1.0};
    int f = (name == "EatingHor@12" ? 0 : 2) + k;
    Pose p = Side(0.1 * f, 0.05 * f, 27 - f);
    p.mouth = open[f];
    p.cheeks = f >= 2;
    p.eyeOpen = f == 3 ? 0.55 : 1.0;
    return p;
  }
  if (name == "LickingHor@12" || name == "LickingHor@34") {
    int f = (name == "LickingHor@12" ? 0 : 2) + k;
    Pose p = Side(0.05, 0, 29);
    p.tongue = 0.25 * (f + 1);
    p.mouth = 0.35;
    p.look = {-0.3, 0.3};
    return p;
  }
  if (name == "LickingVer@12" || (name == "LickingVer@3_Exiting@1" && k == 0)) {
    int f = name == "LickingVer@12" ? k : 2;
    Pose p = Vertical(0.25, 0.1 * f);
    p.tongue = (f + 1) / 3.0;
    p.mouth = 0.35;
    return p;
  }
  if (name == "LickingVer@3_Exiting@1") {
    // The first frame of leaving: stretched up joyfully into the Exit.
    Pose p = Vertical(0.0, -0.2);
    p.head = {32, 24};
    p.eyeOpen = 0;
    p.happyEyes = true;
    p.mouth = 0.5;
    return p;
  }
  if (name == "Turning@12" || (name == "Turning@3_MovingHor@0" && k == 0)) {
    // Turning away from the crawl towards the viewer: the tail gathers
    // into the head's cell while the face turns to the front.
    int f = name == "Turning@12" ? k : 2;
    static const double gather[3] = {0.3, 0.65, 1.0};
    static const double face[3] = {-0.75, -0.4, -0.1};
    Pose p = Side(0.25 * (f == 1), gather[f], 29 + f);
    p.face = {face[f], 0};
    if (f == 2) {
      p = Front();
      p.head.x = 32;
      p.face = {-0.15, 0};
    }
    return p;
  }
  if (name == "Turning@3_MovingHor@0") return moving(0);
  throw std::runtime_error("unknown Nibbit sheet \"" + name + "\"");
}

}  // namespace

void DrawNibbitSheet(Canvas& c) {
  const std::string& n = c.arg;
  bool vertical = n.rfind("MovingVer", 0) == 0 || n.rfind("LickingVer", 0) == 0;
  for (int k = 0; k < 2; ++k) {
    Pose p = SheetFrame(n, k);
    Half(c.cr, vertical ? 3 + k : 1 + k, p, 32, vertical ? 64 : 32);
  }
}

void DrawNibbit(Canvas& c) {
  cairo_t* cr = c.cr;
  const std::string& a = c.arg;
  const int f = c.frame;
  Pose p = Front();
  if (a == "still") {
  } else if (a == "blink") {
    static const double open[3] = {0.55, 0.2, 0.0};
    p.eyeOpen = open[f];
  } else if (a == "talk") {
    p.mouth = 0.25 * (f + 1);
  } else if (a == "push") {
    // Pushing left in one cell: the head presses forward, the body bunches.
    p = Side(0.3 + 0.35 * f, 1.0, 20 - f);
    const double fd = f;
    p.spine = {{58, 52}, {52, 48 - 6 * fd}, {44, 46 - 10 * fd}, {36, 46 - 4 * fd}, {30, 40}};
    p.head = {20 - f * 0.5, 33};
    p.headR = 16;
    p.squashX = 0.92 - 0.03 * f;
    p.squashY = 1.04 + 0.03 * f;
    p.squint = f == 2;
    p.eyeOpen = f == 1 ? 0.6 : 1.0;
    p.cheeks = true;
  } else if (a == "mine") {
    // Planting a Mine: frame 001 strains, frame 000 is relieved.
    if (f == 1) {
      p.squint = true;
      p.cheeks = true;
      p.squashY = 0.92;
      p.squashX = 1.06;
      p.spine = {{56, 40}, {54, 52}, {44, 59}, {28, 57}, {22, 50}, {28, 45}, {32, 40}};
    } else {
      p.eyeOpen = 0;
      p.happyEyes = true;
    }
  } else if (a == "fall") {
    if (f == 0) {  // falling: stretched, eyes wide, mouth "o"
      p.spine = {{40, 62}, {36, 56}, {33, 48}, {32, 42}};
      p.head = {32, 26};
      p.squashY = 1.08;
      p.squashX = 0.94;
      p.mouth = 0.45;
      p.look = {0, -0.8};
    } else if (f == 1) {  // landing: squashed flat
      p.spine = {{58, 58}, {46, 60}, {30, 60}, {16, 58}, {24, 54}, {32, 50}};
      p.head = {32, 38};
      p.squashX = 1.25;
      p.squashY = 0.75;
      p.squint = true;
    } else {  // getting up, a little dazed
      p.head = {32, 29};
      p.squashX = 1.08;
      p.squashY = 0.93;
      p.eyeOpen = 0.6;
      p.look = {0.5, 0};
    }
  } else if (a == "yawn") {
    // 18 frames: yawning (1-7), dozing off (8-15), asleep (16-18).
    struct Y {
      double mouth, eye, dy, tilt;
      int zzz;
    };
    static const Y y[18] = {
        {0.15, 0.9, 0, 0, 0},       {0.35, 0.7, -1, -0.05, 0}, {0.6, 0.45, -2, -0.1, 0},
        {0.85, 0.15, -3, -0.15, 0}, {1.0, 0.0, -3, -0.18, 0},  {1.0, 0.0, -3, -0.2, 0},
        {1.0, 0.0, -3, -0.2, 0},    {0.7, 0.0, -2, -0.12, 0},  {0.35, 0.3, 0, -0.05, 0},
        {0.1, 0.45, 1, 0.0, 0},     {0.0, 0.4, 2, 0.05, 0},    {0.0, 0.3, 3, 0.1, 0},
        {0.0, 0.2, 4, 0.14, 0},     {0.0, 0.1, 5, 0.18, 0},    {0.0, 0.0, 6, 0.22, 0},
        {0.0, 0.0, 7, 0.26, 1},     {0.0, 0.0, 9, 0.3, 1},     {0.0, 0.0, 10, 0.32, 2},
    };
    const Y& s = y[std::clamp(f, 0, 17)];
    p.mouth = s.mouth;
    p.eyeOpen = s.eye;
    p.head.y += s.dy;
    p.tilt = s.tilt;
    p.zzz = s.zzz;
    if (f >= 15) {
      // Curled up asleep.
      p.spine = {{50, 50}, {54, 58}, {40, 61}, {22, 59}, {16, 50}, {24, 44}, {30, 42}};
      p.head.x = 30;
    }
  } else if (a == "exit") {
    // Exiting 02-07: spinning and shrinking into the Exit's light.
    double t = (f + 1) / 6.0;
    p.eyeOpen = 0;
    p.happyEyes = true;
    p.mouth = 0.4;
    p.scale = 1 - 0.85 * t;
    p.spin = t * 2.4;
    p.alpha = 1 - 0.5 * t * t;
    DrawPose(cr, p, 32, 40);
    for (int k = 0; k < 4; ++k) {
      double ang = k * kPi / 2 + t * 3;
      double d = 12 + 14 * t;
      Sparkle(cr, 32 + std::cos(ang) * d, 38 + std::sin(ang) * d, 3 + 4 * t, 1);
    }
    return;
  } else {
    throw std::runtime_error("unknown Nibbit picture \"" + a + "\"");
  }
  DrawPose(cr, p, 32, 32);
}

void DrawIcon(cairo_t* cr, int size) {
  cairo_save(cr);
  cairo_scale(cr, size / 64.0, size / 64.0);
  // A round badge of sky, light from the top left.
  cairo_arc(cr, 32, 32, 30, 0, 2 * kPi);
  cairo_pattern_t* sky = cairo_pattern_create_linear(16, 4, 48, 62);
  const Rgb top = P("sky_top"), bottom = P("sky_bottom");
  cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, sky);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  InkStroke(cr, 3);
  // Nibbit's head, big and happy, filling the badge.
  Pose p = Front();
  p.head = {32, 34};
  p.headR = 22;
  p.cheeks = true;
  Head(cr, p);
  cairo_restore(cr);
}

}  // namespace art
