// artgen: draws every picture of the game from data/art (the picture list
// pictures.txt and the palette) and writes them into the game folder.
//
//   artgen --data <data/art> --out <game folder> [--sheets <folder>] [--stamp <file>]
//          [--preview <name part>[,<name part>...] <file.png>] [--scene <file.png>]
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
    if (std::sscanf(f[4].c_str(), "%dx%d", &e.w, &e.h) != 2 || e.w < 1 || e.h < 1 ||
        e.w > 4096 || e.h > 4096)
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

struct Drawn {
  std::string sheet, label;
  cairo_surface_t* surface;
  std::string path, drawer;
};

bool Draw(const Entry& e, int frame, int number, cairo_surface_t* s, std::string& error) {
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
  bool known = false;
  try {
    known = DrawCell(name, c) || DrawNibbit(name, c) || DrawScreen(name, c);
  } catch (const std::exception& ex) {
    error = ex.what();
  }
  cairo_status_t st = cairo_status(c.cr);
  cairo_destroy(c.cr);
  if (!error.empty()) return false;
  if (!known) {
    error = "no drawer \"" + e.drawer + "\"";
    return false;
  }
  if (st != CAIRO_STATUS_SUCCESS) {
    error = std::string("cairo: ") + cairo_status_to_string(st);
    return false;
  }
  return true;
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
    int w = cairo_image_surface_get_width(d->surface), h = cairo_image_surface_get_height(d->surface);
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

// A test scene for judging the level's look: the sky gradient with a 3 x 3
// Ice Wall block, a lone wall, Clouds and Droplets beside them at 64 pixels
// per cell, and a small map of the same at 8 pixels per cell.
bool WriteScene(const std::string& file, const std::vector<Drawn>& drawn, std::string& error) {
  auto find = [&](const std::string& base) -> cairo_surface_t* {
    for (const Drawn& d : drawn)
      if (d.path.size() >= base.size() && d.path.compare(d.path.size() - base.size(), base.size(), base) == 0)
        return d.surface;
    return nullptr;
  };
  const int W = 1000, H = 420 + 150;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(sheet);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
  Rgb a = Pal()["sky_top"], b = Pal()["sky_bottom"];
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  auto put = [&](cairo_surface_t* s, double x, double y, double cell) {
    if (!s) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, cell / 64.0, cell / 64.0);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  };
  auto wall = [&](int n) {
    char name[40];
    std::snprintf(name, sizeof name, "HardBlock - %.2d.tga", n);
    return find(name);
  };
  auto cloud = [&](int n) {
    char name[40];
    std::snprintf(name, sizeof name, "NewCloud_%.2d copy.tga", n);
    return find(name);
  };
  // The map: W wall block, w lone wall, f frosted, c Cloud, d Droplet, . sky.
  const char* map[] = {
      "WWW.cc.wf.", "WWW.cdc.w.", "WWWcccccw.", ".d.ccWWWc.", "cc.ccWWWc.", "cccc.WWW..",
  };
  auto cellPic = [&](int r, int col) -> cairo_surface_t* {
    char ch = map[r][col];
    if (ch == 'W') {
      int r0 = r, c0 = col;
      while (r0 > 0 && map[r0 - 1][col] == 'W' && (r - r0) < 2) --r0;
      while (c0 > 0 && map[r][c0 - 1] == 'W' && (col - c0) < 2) --c0;
      return wall(((r - r0) % 3) * 3 + (col - c0) % 3);
    }
    if (ch == 'w') return wall(9);
    if (ch == 'f') return wall(10);
    if (ch == 'c') return cloud(1 + (r * 7 + col * 3) % 17);
    if (ch == 'd') return find("Cells/Drop.tga");
    return nullptr;
  };
  for (int r = 0; r < 6; ++r)
    for (int col = 0; col < 10; ++col) {
      put(cellPic(r, col), 10 + col * 64, 10 + r * 64, 64);
      put(cellPic(r, col), 680 + col * 8, 10 + r * 8, 8);
      put(cellPic(r, col), 680 + col * 24, 80 + r * 24, 24);
    }
  // The explosion in order, on the sky and over a Cloud.
  for (int n = 0; n < 14; ++n) {
    char name[40];
    std::snprintf(name, sizeof name, "Explo - %.2d.tga", n);
    put(cloud(3), 10 + n * 70, H - 74, 64);
    put(find(name), 10 + n * 70, H - 74, 64);
    put(find(name), 10 + n * 70, H - 146, 64);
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
  std::string dataDir, outDir, sheetDir, stamp, previewPattern, previewFile, sceneFile, iconDir;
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
              (a == "--scene" && next(sceneFile)) || (a == "--icons" && next(iconDir));
    if (!ok)
      return Fail("usage: artgen --data <data/art> --out <game folder> [--sheets <folder>] "
                  "[--stamp <file>] [--preview <name part> <file.png>] [--scene <file.png>] "
                  "[--icons <folder>]");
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
      if (!Draw(e, n - e.first, n, s, error))
        return Fail("pictures.txt:" + std::to_string(e.line) + ": " + rel + ": " + error);
      std::string slot = e.slot == "-" ? "-" : std::to_string(std::stoi(e.slot) + n - e.first);
      std::string base = rel.substr(rel.rfind('/') + 1);
      drawn.push_back({e.sheet, slot + "\n" + base, s, rel, e.drawer});
    }
  }

  // Written only once everything is drawn, so a bad list leaves the game
  // folder as it was.
  for (const Drawn& d : drawn) {
    const std::string out = outDir + "/" + d.path;
    bool ok;
    if (EndsWith(d.path, ".jpg")) {
      Rgb m = palette[d.drawer == "publogo" ? "pub_bg" : "sky_bottom"];
      const double matte[3] = {m.r, m.g, m.b};
      ok = WriteJPEG(out, d.surface, matte, 94, error);
    } else {
      ok = WriteTGA(out, d.surface,
                    d.drawer == "menumask" ? AlphaMode::MaskOnly : AlphaMode::Normal, error);
    }
    if (!ok) return Fail(error);
  }

  if (!sheetDir.empty()) {
    std::vector<std::string> sheets;
    for (const Drawn& d : drawn)
      if (std::find(sheets.begin(), sheets.end(), d.sheet) == sheets.end()) sheets.push_back(d.sheet);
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
