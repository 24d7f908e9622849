// artgen: draws every picture of the game from data/art (the picture list
// pictures.txt and the palette) and writes them into the game folder.
//
//   artgen --data <data/art> --out <game folder> [--sheets <folder>] [--stamp <file>]
//          [--preview <name part>[,<name part>...] <file.png>] [--scene <file.png>]
//          [--menuscene <file.png>] [--icons <folder>]
//
// Deterministic: pictures are drawn in list order from fixed parameters, no
// clocks, no randomness; two runs give identical bytes.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "tools/artgen/ArtCommon.h"
#include "tools/artgen/ArtFiles.h"

namespace {

using namespace art;

struct Entry {
  std::string sheet, slot, drawer, path;
  int w = 0, h = 0;
  int first = 0, last = 0;  // frame numbers; equal when single
  bool ranged = false;
  int line = 0;
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

bool ParseList(const std::string& file, std::vector<Entry>& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot open picture list \"" + file + "\"";
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(t);
    std::string part;
    while (std::getline(ss, part, '|')) f.push_back(Trim(part));
    if (t.back() == '|') f.push_back("");
    auto bad = [&](const std::string& why) {
      error = file + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (f.size() != 6) return bad("expected 6 fields separated by |");
    Entry e;
    e.sheet = f[0];
    e.slot = f[1];
    e.drawer = f[2];
    e.path = f[3];
    e.line = lineNo;
    if (std::sscanf(f[4].c_str(), "%dx%d", &e.w, &e.h) != 2 || e.w < 1 || e.h < 1 || e.w > 4096 ||
        e.h > 4096)
      return bad("bad size \"" + f[4] + "\"");
    if (!f[5].empty()) {
      if (std::sscanf(f[5].c_str(), "%d-%d", &e.first, &e.last) != 2 || e.first < 0 ||
          e.last < e.first || e.last > 999)
        return bad("bad frame range \"" + f[5] + "\"");
      if (e.path.find("%.2d") == std::string::npos && e.path.find("%.3d") == std::string::npos)
        return bad("frame range without %.2d or %.3d in the path");
      e.ranged = true;
    }
    if (e.path.empty() || e.path[0] != '\\' || e.path.find("..") != std::string::npos)
      return bad("path must start with \\ and stay inside the game folder");
    out.push_back(e);
  }
  return true;
}

// The game's backslash path with frame number n filled in, as a relative
// path with slashes.
std::string FilePath(const Entry& e, int n) {
  std::string p = e.path;
  for (const char* fmt : {"%.2d", "%.3d"}) {
    size_t at = p.find(fmt);
    if (at != std::string::npos) {
      char num[16];
      std::snprintf(num, sizeof num, fmt, n);
      p.replace(at, 4, num);
    }
  }
  for (char& ch : p)
    if (ch == '\\') ch = '/';
  return p.substr(1);
}

bool EndsWith(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// [SECTION] The drawers

// A drawer pictures.txt names (the part before its colon): the function
// that draws the picture and how its file is written.
struct DrawerRow {
  std::string_view name;
  Drawer draw;
  AlphaMode alpha = AlphaMode::Normal;  // of a TGA
  const char* matte = "sky_bottom";     // palette colour under a JPEG's clear parts
};

// clang-format off
constexpr DrawerRow Drawers[] = {
    // The cells.
    {"cloud",       DrawCloud},
    {"drop",        DrawDrop},
    {"dropfall",    DrawDropFall},
    {"diamond",     DrawDiamond},
    {"bomb",        DrawBomb},
    {"remotebomb",  DrawRemoteBomb},
    {"mine",        DrawMine},
    {"pipe",        DrawPipe},         // g or p, then 1, 2 or 4 ways
    {"puff",        DrawPuff},
    {"blood",       DrawBlood},
    {"snowflake",   DrawSnowflake},
    {"icewall",     DrawIceWall},
    {"jawz",        DrawJawz},
    {"lookie",      DrawLookie},
    {"explosion",   DrawExplosion},
    {"terminal",    DrawTerminal},
    {"exit",        DrawExit},
    {"question",    DrawQuestion},
    {"lightning",   DrawLightning},
    // Nibbit.
    {"nibsheet",    DrawNibbitSheet},  // the sheet's name
    {"nibbit",      DrawNibbit},       // the picture's name
    // The screens.
    {"button",      DrawButton},
    {"scroll",      DrawScroll},
    {"textcursor",  DrawTextCursor},
    {"pimpa",       DrawPimpa},
    {"list",        DrawList},
    {"panel",       DrawPanel},
    {"panelcenter", DrawPanelCenter},
    {"volumes",     DrawVolumes},
    {"heart",       DrawHeart},
    {"scroller",    DrawScroller},
    {"skycloud",    DrawSkyCloud},
    {"star",        DrawStar},
    {"sun",         DrawSun},
    {"moon",        DrawMoon},
    {"heron",       DrawHeron},
    {"plane",       DrawPlane},
    {"menusky",     DrawMenuSky},
    {"menuback",    DrawMenuBack},
    {"menumask",    DrawMenuBack, AlphaMode::MaskOnly},  // the background's alpha alone
    {"devlogo",     DrawDevLogo},
    {"devtext",     DrawDevText},
    {"publogo",     DrawPubLogo,  AlphaMode::Normal, "pub_bg"},
    {"aboutlogo",   DrawAboutLogo},
};
// clang-format on

// Each name once, each row with a function and a matte.
constexpr bool DrawersAreSound() {
  for (size_t i = 0; i < std::size(Drawers); ++i) {
    if (Drawers[i].name.empty() || !Drawers[i].draw || !Drawers[i].matte) return false;
    for (size_t j = i + 1; j < std::size(Drawers); ++j)
      if (Drawers[i].name == Drawers[j].name) return false;
  }
  return true;
}
static_assert(DrawersAreSound(), "a drawer is named twice or lacks its function");

const DrawerRow* FindDrawer(std::string_view name) {
  for (const DrawerRow& row : Drawers)
    if (row.name == name) return &row;
  return nullptr;
}

struct Drawn {
  std::string sheet, label;
  cairo_surface_t* surface;
  std::string path;
  const DrawerRow* drawer;
};

// Draws frame `frame` (file number `number`) of the entry on s; the row
// of its drawer, or nullptr with the reason in error.
const DrawerRow* Draw(const Entry& e, int frame, int number, cairo_surface_t* s,
                      std::string& error) {
  Canvas c;
  c.cr = cairo_create(s);
  c.w = e.w;
  c.h = e.h;
  c.frame = frame;
  c.frames = e.last - e.first + 1;
  c.number = number;
  std::string name = e.drawer;
  if (auto colon = name.find(':'); colon != std::string::npos) {
    c.arg = name.substr(colon + 1);
    name.erase(colon);
  }
  const DrawerRow* row = FindDrawer(name);
  try {
    if (row) row->draw(c);
  } catch (const std::exception& ex) {
    error = ex.what();
  }
  cairo_status_t st = cairo_status(c.cr);
  cairo_destroy(c.cr);
  if (!error.empty()) return nullptr;
  if (!row) {
    error = "no drawer \"" + e.drawer + "\"";
    return nullptr;
  }
  if (st != CAIRO_STATUS_SUCCESS) {
    error = std::string("cairo: ") + cairo_status_to_string(st);
    return nullptr;
  }
  return row;
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int j = 0; j * 8 < h; ++j)
    for (int i = 0; i * 8 < w; ++i) {
      double v = ((i + j) & 1) ? 0.80 : 0.90;
      cairo_set_source_rgb(cr, v, v, v + 0.04);
      cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

bool WriteSheet(const std::string& file, const std::string& title,
                const std::vector<const Drawn*>& items, std::string& error, double zoom = 1.0,
                int width = 1400) {
  const int pad = 8, labelH = 26;
  // Flow layout: each tile is the picture (at most 340 px wide) plus label.
  struct Place {
    double x, y, scale;
    int w, h;
  };
  std::vector<Place> places;
  double x = pad, y = 40, rowH = 0;
  for (const Drawn* d : items) {
    int w = cairo_image_surface_get_width(d->surface),
        h = cairo_image_surface_get_height(d->surface);
    double scale = std::min(zoom, 340.0 * zoom / std::max(w, h));
    double tw = std::max(76.0, w * scale), th = h * scale + labelH;
    if (x + tw > width - pad) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    places.push_back({x, y, scale, w, h});
    x += tw + pad;
    rowH = std::max(rowH, th);
  }
  int height = int(y + rowH + pad);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.25, 0.30, 0.40);
  cairo_paint(cr);
  cairo_select_font_face(cr, "Open Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 20);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, pad, 28);
  cairo_show_text(cr, title.c_str());
  cairo_set_font_size(cr, 9);
  for (size_t i = 0; i < items.size(); ++i) {
    const Place& p = places[i];
    double pw = p.w * p.scale, ph = p.h * p.scale;
    Checker(cr, p.x, p.y, pw, ph);
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_scale(cr, p.scale, p.scale);
    cairo_set_source_surface(cr, items[i]->surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    std::string label = items[i]->label;
    size_t nl = label.find('\n');
    cairo_set_source_rgb(cr, 1, 1, 0.7);
    cairo_move_to(cr, p.x, p.y + ph + 10);
    cairo_show_text(cr, label.substr(0, nl).c_str());
    cairo_set_source_rgb(cr, 0.85, 0.9, 1);
    cairo_move_to(cr, p.x, p.y + ph + 21);
    cairo_show_text(cr, label.substr(nl + 1).c_str());
  }
  cairo_destroy(cr);
  bool ok = WritePNG(file, sheet, error);
  cairo_surface_destroy(sheet);
  return ok;
}

// A test scene for judging the level's look at the sizes the view draws
// it: one small level at 64, 32 and 18 pixels per cell on the sky (walls
// of every shape with the codes levels use as free styles, a lone wall,
// Diamonds beside Droplets, Ice, Snowflakes and the Exit), the enemies at
// their four headings and in a turn, turned as the game turns them, the
// Droplet's fall frames in order, the explosion, and the in-game menu and
// counter panel with captions placed as the game places them.
bool WriteScene(const std::string& file, const std::vector<Drawn>& drawn, std::string& error) {
  auto find = [&](const std::string& base) -> cairo_surface_t* {
    for (const Drawn& d : drawn)
      if (d.path.size() >= base.size() &&
          d.path.compare(d.path.size() - base.size(), base.size(), base) == 0)
        return d.surface;
    return nullptr;
  };
  auto named = [&](const char* fmt, int n) {
    char name[48];
    std::snprintf(name, sizeof name, fmt, n);
    return find(name);
  };
  const int W = 1240, H = 1110;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(sheet);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
  Rgb a = Pal()["sky_top"], b = Pal()["sky_bottom"];
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // A picture of w x h cells with its top-left corner at (x, y), turned
  // counter-clockwise by angle about its centre, as the sprite quad does.
  auto put = [&](cairo_surface_t* s, double x, double y, double cell, double angle = 0,
                 double w = 1, double h = 1, double u0 = 0, double u1 = 1) {
    if (!s) return;
    const double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    cairo_save(cr);
    cairo_translate(cr, x + w * cell / 2, y + h * cell / 2);
    cairo_rotate(cr, -angle);
    cairo_rectangle(cr, -w * cell / 2, -h * cell / 2, w * cell, h * cell);
    cairo_clip(cr);
    cairo_translate(cr, -w * cell / 2, -h * cell / 2);
    cairo_scale(cr, w * cell / (sw * (u1 - u0)), h * cell / sh);
    cairo_set_source_surface(cr, s, -sw * u0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  };
  // The level: 0-9, a wall of that code (80 + n); c Cloud; d Droplet;
  // * Diamond; s Snowflake; e Exit; q Question Mark; b Bomb; J, L enemies
  // heading right; . sky.
  const char* map[] = {
      "000000000000000", "0cc*c.ccc.*dcc0", "0c11c.c22.cd*c0", "0c1.*s.2.3c.cc0",
      "0cc.d*c2*3c*ds0", "0q.44.J..3cc*e0", "0cc44*.3.L.dcb0", "000000000000000",
  };
  const int rows = 8, cols = 15;
  auto cellPic = [&](char ch, int r, int col) -> cairo_surface_t* {
    if (ch >= '0' && ch <= '9') return named("HardBlock - %.2d.tga", ch - '0');
    switch (ch) {
      case 'c': return named("NewCloud_%.2d copy.tga", 1 + (r * 7 + col * 3) % 17);
      case 'd': return find("Cells/Drop.tga");
      case '*': return named("Diam - %.2d copy.tga", 1 + (r * 5 + col) % 15);
      case 's': return named("SoftBlock - %.2d.tga", col % 3);
      case 'e': return find("Exit - 00.tga");
      case 'q': return named("Question - %.2d.tga", 1 + col % 15);
      case 'b': return find("Cells/Bomb1.tga");
      case 'J': return named("Enemy1 - %.2d.tga", 2);
      case 'L': return named("Enemy2 - %.2d.tga", 2);
    }
    return nullptr;
  };
  auto level = [&](double x0, double y0, double cell) {
    for (int r = 0; r < rows; ++r)
      for (int col = 0; col < cols; ++col)
        put(cellPic(map[r][col], r, col), x0 + col * cell, y0 + r * cell, cell);
  };
  level(10, 10, 64);
  level(10, 530, 32);
  level(500, 530, 18);
  // The enemies at headings right, up, left, down and half-way through a
  // turn, at 64 and 18 pixels.
  const double angles[] = {0, kPi / 2, kPi, 3 * kPi / 2, kPi / 4};
  for (int k = 0; k < 5; ++k)
    for (int e = 0; e < 2; ++e) {
      cairo_surface_t* s = named(e ? "Enemy2 - %.2d.tga" : "Enemy1 - %.2d.tga", (k * 2) % 5);
      put(s, 980 + e * 120, 10 + k * 84, 64, angles[k]);
      put(s, 1060 + e * 120, 30 + k * 84, 18, angles[k]);
    }
  // A Droplet's fall: the first cell's six frames, then the frame of every
  // later cell, each on two cells (the trail above the Droplet).
  const char* falls[] = {"Drop@12.tga", "Drop@34.tga", "Drop@56.tga"};
  for (int v = 0; v < 7; ++v) {
    int f = v < 6 ? v : 5;
    put(find(falls[f / 2]), 500 + v * 70, 700, 64, 0, 1, 2, (f % 2) * 0.5, (f % 2) * 0.5 + 0.5);
  }
  // Three cells of a long fall, stacked as the game draws them.
  for (int k = 0; k < 3; ++k) put(find("Drop@56.tga"), 1000, 700 + k * 64, 64, 0, 1, 2, 0.5, 1);
  // The explosion in order over a Cloud.
  for (int n = 0; n < 14; ++n) {
    put(named("NewCloud_%.2d copy.tga", 3), 500 + n * 34, 900, 32);
    put(named("Explo - %.2d.tga", n), 500 + n * 34, 900, 32);
  }
  // The in-game menu with its captions (the game's font is Comic Neue Bold
  // 24, centred 22 pixels left of and 2 below each button's centre), and
  // the counter panel with the first Diamond and Mine frames as markers.
  cairo_surface_t* menu = find("Game/Menu.tga");
  cairo_surface_t* button = find("Buttons/GameButton.tga");
  if (menu && button) {
    const double mx = 10, my = 800;
    put(menu, mx, my, 267, 0, 1, 252.0 / 267.0);
    const char* captions[] = {"Restart", "Continue", "Objectives", "Exit to menu"};
    const int ys[] = {22, 76, 129, 183};
    for (int k = 0; k < 4; ++k) {
      put(button, mx + 20, my + ys[k], 227, 0, 1, 47.0 / 227.0);
      Text(cr, captions[k], mx + 20 + 113.5 - 22, my + ys[k] + 23.5 + 2, 24, Rgb{1, 1, 1},
           Pal()["ink"], 2.4, "Comic Neue");
    }
  }
  if (cairo_surface_t* left = find("Game/Panel_Left.tga")) {
    put(left, 500, 960, 296, 0, 1, 64.0 / 296.0);
    // The markers as the game draws them over it, for the look of both.
    put(named("Diam - %.2d copy.tga", 1), 521 - 12, 960 + 20 - 12, 24);
    put(named("TimeBomb_%.2d.tga", 1), 521 - 12, 960 + 48 - 12, 24);
    put(left, 820, 960, 296, 0, 1, 64.0 / 296.0);
  }
  cairo_destroy(cr);
  bool ok = WritePNG(file, sheet, error);
  cairo_surface_destroy(sheet);
  return ok;
}

// The menu background as the menus show it at 1024 x 768: the sky, the
// gradient down to row 626 (white, clear at the top), the picture over
// both, and the outlines of the main menu's and the level selection's
// panels, so that what peeks out beside a panel can be judged.
bool WriteMenuScene(const std::string& file, const std::vector<Drawn>& drawn, std::string& error) {
  cairo_surface_t* back = nullptr;
  for (const Drawn& d : drawn)
    if (d.drawer->name == "menuback") back = d.surface;
  if (!back) {
    error = "no menu background drawn";
    return false;
  }
  const int W = 1024, H = 768, gradientRows = 626;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(sheet);
  // Behind everything a dark red, so any hole in the picture below the
  // sky and the gradient shows at once.
  cairo_set_source_rgb(cr, 0.6, 0.1, 0.1);
  cairo_paint(cr);
  Rgb sky = Mix(Pal()["sky_top"], Pal()["sky_bottom"], 0.35);
  cairo_rectangle(cr, 0, 0, W, gradientRows);
  cairo_set_source_rgb(cr, sky.r, sky.g, sky.b);
  cairo_fill(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, gradientRows);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.1);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, W, gradientRows);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_surface(cr, back, 0, 0);
  cairo_paint(cr);
  struct Box {
    double w, h;
  };
  for (Box b : {Box{267, 390}, Box{628, 440}, Box{404, 470}}) {
    double x = (W - b.w) / 2, y = (H - b.h) / 2;
    cairo_rectangle(cr, x + 0.5, y + 0.5, b.w - 1, b.h - 1);
    cairo_set_source_rgba(cr, 0.2, 0.3, 0.6, 0.35);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.3, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  bool ok = WritePNG(file, sheet, error);
  cairo_surface_destroy(sheet);
  return ok;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "artgen: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir, outDir, sheetDir, stamp, previewPattern, previewFile, sceneFile, menuFile,
      iconDir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = (a == "--data" && next(dataDir)) || (a == "--out" && next(outDir)) ||
              (a == "--sheets" && next(sheetDir)) || (a == "--stamp" && next(stamp)) ||
              (a == "--preview" && next(previewPattern) && next(previewFile)) ||
              (a == "--scene" && next(sceneFile)) || (a == "--menuscene" && next(menuFile)) ||
              (a == "--icons" && next(iconDir));
    if (!ok)
      return Fail(
          "usage: artgen --data <data/art> --out <game folder> [--sheets <folder>] "
          "[--stamp <file>] [--preview <name part> <file.png>] [--scene <file.png>] "
          "[--menuscene <file.png>] [--icons <folder>]");
  }
  if (dataDir.empty() || outDir.empty()) return Fail("--data and --out are required");

  std::string error;
  Palette palette;
  if (!palette.Load(dataDir + "/palette.txt", error)) return Fail(error);
  SetPalette(&palette);
  std::vector<Entry> entries;
  if (!ParseList(dataDir + "/pictures.txt", entries, error)) return Fail(error);

  std::vector<Drawn> drawn;
  std::map<std::string, int> seen;  // written files, against doubles
  for (const Entry& e : entries) {
    for (int n = e.first; n <= e.last; ++n) {
      const std::string rel = FilePath(e, n);
      if (!seen.emplace(rel, e.line).second)
        return Fail("pictures.txt:" + std::to_string(e.line) + ": \"" + rel + "\" listed twice");
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.w, e.h);
      const DrawerRow* drawer = Draw(e, n - e.first, n, s, error);
      if (!drawer)
        return Fail("pictures.txt:" + std::to_string(e.line) + ": " + rel + ": " + error);
      std::string slot = e.slot == "-" ? "-" : std::to_string(std::stoi(e.slot) + n - e.first);
      std::string base = rel.substr(rel.rfind('/') + 1);
      drawn.push_back({e.sheet, slot + "\n" + base, s, rel, drawer});
    }
  }

  // Written only once everything is drawn, so a bad list leaves the game
  // folder as it was.
  for (const Drawn& d : drawn) {
    const std::string out = outDir + "/" + d.path;
    bool ok;
    if (EndsWith(d.path, ".jpg")) {
      Rgb m = palette[d.drawer->matte];
      const double matte[3] = {m.r, m.g, m.b};
      ok = WriteJPEG(out, d.surface, matte, 94, error);
    } else {
      ok = WriteTGA(out, d.surface, d.drawer->alpha, error);
    }
    if (!ok) return Fail(error);
  }

  if (!sheetDir.empty()) {
    std::vector<std::string> sheets;
    for (const Drawn& d : drawn)
      if (std::find(sheets.begin(), sheets.end(), d.sheet) == sheets.end())
        sheets.push_back(d.sheet);
    for (const std::string& name : sheets) {
      std::vector<const Drawn*> items;
      for (const Drawn& d : drawn)
        if (d.sheet == name) items.push_back(&d);
      if (!WriteSheet(sheetDir + "/" + name + ".png", "Wormdrift pictures: " + name, items, error))
        return Fail(error);
    }
  }
  if (!previewFile.empty()) {
    // A close-up of the pictures whose name contains the pattern, at 2x.
    std::vector<const Drawn*> items;
    for (const Drawn& d : drawn)
      for (size_t at = 0; at <= previewPattern.size();) {
        size_t comma = std::min(previewPattern.find(',', at), previewPattern.size());
        if (d.label.find(previewPattern.substr(at, comma - at)) != std::string::npos) {
          items.push_back(&d);
          break;
        }
        at = comma + 1;
      }
    if (!WriteSheet(previewFile, "preview: " + previewPattern, items, error, 2.0, 1000))
      return Fail(error);
  }
  if (!sceneFile.empty() && !WriteScene(sceneFile, drawn, error)) return Fail(error);
  if (!menuFile.empty() && !WriteMenuScene(menuFile, drawn, error)) return Fail(error);
  for (Drawn& d : drawn) cairo_surface_destroy(d.surface);

  // The splash screen's publisher file belongs with the pictures it names.
  {
    std::ostringstream ini;
    auto hex = [&](const char* name) {
      Rgb c = palette[name];
      char buf[8];
      std::snprintf(buf, sizeof buf, "%02X%02X%02X", int(c.r * 255 + 0.5), int(c.g * 255 + 0.5),
                    int(c.b * 255 + 0.5));
      return std::string(buf);
    };
    ini << "PublisherCount 1\r\n";
    ini << "DeveloperLogoBGColor " << hex("dev_bg") << "\r\n";
    ini << "Publisher1LogoBGColor " << hex("pub_bg") << "\r\n";
    try {
      WriteFileReplacing(outDir + "/Wormdrift.ini", ini.str(), "artgen");
    } catch (const TFileError& e) {
      return Fail(e.Message);
    }
  }
  if (!iconDir.empty()) {
    // The desktop's icon at the sizes its themes use.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
      cairo_t* cr = cairo_create(s);
      DrawIcon(cr, size);
      cairo_destroy(cr);
      const std::string file = iconDir + "/wormdrift-" + std::to_string(size) + ".png";
      const cairo_status_t status = cairo_surface_write_to_png(s, file.c_str());
      cairo_surface_destroy(s);
      if (status != CAIRO_STATUS_SUCCESS) return Fail("cannot write \"" + file + "\"");
    }
  }
  if (!stamp.empty()) {
    std::ofstream st(stamp);
    st << drawn.size() << " pictures\n";
    if (!st) return Fail("cannot write stamp \"" + stamp + "\"");
  }
  std::printf("artgen: %zu pictures written to %s\n", drawn.size(), outDir.c_str());
  return 0;
}
