// fontgen: builds the game's texture fonts from data/fonts/*.font.
//
//   fontgen --data DIR --out DIR [--sheets DIR] [--font-dir DIR]...
//
// Every "<Name>.font" in the data folder becomes "<Name>.itf" and
// "<Name>.tga" in the output folder. Font faces are looked up by file name
// under the font folders (default /usr/share/fonts and
// /usr/local/share/fonts). Everything is read and drawn before anything is
// written: any bad data file or missing face stops the run with a message
// and leaves the output folder as it was. --sheets also writes PNG pictures
// for looking at the fonts.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FontFiles.h"
#include "FontRecipe.h"
#include "FontSheet.h"
#include "GlyphRaster.h"

namespace fs = std::filesystem;
using namespace fontgen;

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "fontgen: %s\n", message.c_str());
  return 1;
}

// The first file named `name` under the folders, in sorted path order so
// that the pick never depends on the folder listing's order.
std::string FindFace(const std::vector<std::string>& dirs, const std::string& name) {
  for (const std::string& d : dirs) {
    std::error_code ec;
    if (!fs::is_directory(d, ec)) continue;
    std::vector<std::string> hits;
    for (auto it =
             fs::recursive_directory_iterator(d, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().filename() == name && it->is_regular_file(ec))
        hits.push_back(it->path().string());
    }
    if (!hits.empty()) return *std::min_element(hits.begin(), hits.end());
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir, outDir, sheetDir;
  std::vector<std::string> fontDirs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Fail("option " + a + " needs a value");
    std::string v = argv[++i];
    if (a == "--data")
      dataDir = v;
    else if (a == "--out")
      outDir = v;
    else if (a == "--sheets")
      sheetDir = v;
    else if (a == "--font-dir")
      fontDirs.push_back(v);
    else
      return Fail("unknown option " + a +
                  " (use --data DIR --out DIR [--sheets DIR] [--font-dir DIR])");
  }
  if (dataDir.empty() || outDir.empty())
    return Fail("usage: fontgen --data DIR --out DIR [--sheets DIR] [--font-dir DIR]");
  if (fontDirs.empty()) fontDirs = {"/usr/share/fonts", "/usr/local/share/fonts"};

  // Read every description.
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dataDir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".font") files.push_back(it->path());
  if (ec) return Fail("cannot read the data folder \"" + dataDir + "\"");
  std::sort(files.begin(), files.end());
  if (files.empty()) return Fail("no .font files in \"" + dataDir + "\"");

  std::vector<BuiltFont> fonts;
  std::vector<std::string> errors;
  for (const fs::path& p : files) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      errors.push_back("cannot read \"" + p.string() + "\"");
      continue;
    }
    std::string error;
    auto recipe = ParseFontRecipe(text.str(), p.stem().string(), p.string(), error);
    if (!recipe)
      errors.push_back(error);
    else
      fonts.push_back({std::move(*recipe), {}, {}});
  }

  // Find the faces and draw the glyphs.
  for (BuiltFont& f : fonts) {
    std::string face = FindFace(fontDirs, f.Recipe.Face);
    if (face.empty()) {
      std::string where;
      for (const std::string& d : fontDirs) where += (where.empty() ? "" : ", ") + d;
      errors.push_back(
          f.Recipe.Name + ": font face \"" + f.Recipe.Face + "\" not found under " + where +
          (f.Recipe.Package.empty() ? ""
                                    : "; it comes with the Debian package " + f.Recipe.Package +
                                          " (scripts/install-deps.sh installs it)"));
      continue;
    }
    std::string error;
    if (!RasterizeFont(f.Recipe, face, f.Raster, error) || !PackFont(f.Raster, f.Picture, error))
      errors.push_back(error);
  }
  if (!errors.empty()) {
    for (const std::string& e : errors) std::fprintf(stderr, "fontgen: %s\n", e.c_str());
    return Fail("nothing written");
  }

  // Write.
  fs::create_directories(outDir, ec);
  if (ec) return Fail("cannot create \"" + outDir + "\"");
  for (const BuiltFont& f : fonts) {
    std::string error;
    const std::string base = outDir + "/" + f.Recipe.Name;
    if (!WriteFileAtomically(base + ".tga",
                             BuildTga(f.Picture.Side, f.Picture.Side, f.Picture.Bgra), error) ||
        !WriteFileAtomically(base + ".itf", BuildItf(f.Recipe.Chars, f.Raster, f.Picture), error))
      return Fail(error);
  }
  if (!sheetDir.empty()) {
    fs::create_directories(sheetDir, ec);
    std::string error;
    if (ec || !WriteFontSheets(fonts, "BWComic16", sheetDir, error))
      return Fail(ec ? "cannot create \"" + sheetDir + "\"" : error);
  }
  for (const BuiltFont& f : fonts)
    std::printf("fontgen: %-20s %3zu characters, line %d, picture %d x %d\n", f.Recipe.Name.c_str(),
                f.Recipe.Chars.size(), f.Raster.LineHeight, f.Picture.Side, f.Picture.Side);
  return 0;
}
