// ArtCommon: the drawing context of the picture generator and the shared
// cartoon helpers (palette, outlined shapes, soft balls, sparkles, text).
// Every picture is drawn on a Cairo ARGB32 surface of its final size; the
// light comes from the top left, outlines use the palette's "ink".
#pragma once

#include <cairo.h>

#include <map>
#include <string>

namespace art {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The colours of data/art/palette.txt, by name. Unknown names are a fault of
// the generator itself (the palette is ours), reported by throwing.
class Palette {
 public:
  // Reads "name RRGGBB" lines; '#' starts a comment. Returns false with a
  // message on the first bad line.
  bool Load(const std::string& path, std::string& error);
  Rgb operator[](const std::string& name) const;

 private:
  std::map<std::string, Rgb> colours_;
};

const Palette& Pal();
void SetPalette(const Palette* palette);

// One picture being drawn: frame i of n (0-based), the number in the file
// name, and the argument after the drawer's colon.
struct Canvas {
  cairo_t* cr = nullptr;
  int w = 0, h = 0;
  int frame = 0, frames = 1, number = 0;
  std::string arg;
  double T() const { return frames > 0 ? double(frame) / frames : 0.0; }
};

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // towards white
Rgb Darker(Rgb c, double t);   // towards black

void SetColor(cairo_t* cr, Rgb c, double a = 1.0);
void SetColor(cairo_t* cr, const char* name, double a = 1.0);

// Fills the current path with a lit gradient (light top-left, dark
// bottom-right inside the given circle) and strokes it with ink.
void LitFill(cairo_t* cr, double cx, double cy, double r, Rgb light, Rgb base, Rgb dark);
// The same lit from straight above (light in the middle, dark at the rim):
// right for pictures the game turns to any heading.
void TopFill(cairo_t* cr, double cx, double cy, double r, Rgb light, Rgb base, Rgb dark);
void InkStroke(cairo_t* cr, double width, double alpha = 1.0);

// A shaded outlined ball: the basic body of most cells.
void Ball(cairo_t* cr, double cx, double cy, double r, Rgb light, Rgb base, Rgb dark,
          double ink = 2.5);
// A glossy highlight spot, top-left of a body of radius r.
void Gloss(cairo_t* cr, double cx, double cy, double r, double alpha = 0.85);
// A soft white glow fading out to radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, double alpha);
// A four-pointed sparkle.
void Sparkle(cairo_t* cr, double cx, double cy, double r, double alpha = 1.0);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fluffy cloud mass: overlapping puffs inside a box, breathing with phase t.
void CloudMass(cairo_t* cr, double x, double y, double w, double h, double t, double alpha,
               bool edge);

// Text in Comic Neue Bold, centred on (cx, cy); colour and size given.
void Text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb fill,
          Rgb outline, double outlineWidth, const char* family = "Comic Neue");

constexpr double kPi = 3.14159265358979323846;

// The drawers, one a kind of picture, as artgen's drawer table names them.
// Each draws frame Canvas::frame of Canvas::frames; some pick a variant by
// Canvas::arg and throw on one they do not know.
using Drawer = void (*)(Canvas& c);

// The cells (ArtCells.cpp).
void DrawCloud(Canvas& c);
void DrawDrop(Canvas& c);
void DrawDropFall(Canvas& c);
void DrawDiamond(Canvas& c);
void DrawBomb(Canvas& c);
void DrawRemoteBomb(Canvas& c);
void DrawMine(Canvas& c);
void DrawPipe(Canvas& c);
void DrawPuff(Canvas& c);
void DrawBlood(Canvas& c);
void DrawSnowflake(Canvas& c);
void DrawIceWall(Canvas& c);
void DrawJawz(Canvas& c);
void DrawLookie(Canvas& c);
void DrawExplosion(Canvas& c);
void DrawTerminal(Canvas& c);
void DrawExit(Canvas& c);
void DrawQuestion(Canvas& c);
void DrawLightning(Canvas& c);

// Nibbit (ArtNibbit.cpp): a frame pair of his sheets, one picture of him.
void DrawNibbitSheet(Canvas& c);
void DrawNibbit(Canvas& c);
// The game's icon at size x size pixels: Nibbit's head on a sky badge.
void DrawIcon(cairo_t* cr, int size);

// The screens (ArtScreens.cpp).
void DrawButton(Canvas& c);
void DrawScroll(Canvas& c);
void DrawTextCursor(Canvas& c);
void DrawPimpa(Canvas& c);
void DrawList(Canvas& c);
void DrawPanel(Canvas& c);
void DrawPanelCenter(Canvas& c);
void DrawVolumes(Canvas& c);
void DrawHeart(Canvas& c);
void DrawScroller(Canvas& c);
void DrawSkyCloud(Canvas& c);
void DrawStar(Canvas& c);
void DrawSun(Canvas& c);
void DrawMoon(Canvas& c);
void DrawHeron(Canvas& c);
void DrawPlane(Canvas& c);
void DrawMenuSky(Canvas& c);
void DrawMenuBack(Canvas& c);
void DrawDevLogo(Canvas& c);
void DrawDevText(Canvas& c);
void DrawPubLogo(Canvas& c);
void DrawAboutLogo(Canvas& c);

}  // namespace art
