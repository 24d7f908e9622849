// uW_About: the About screen.
#include "screens/uW_About.h"

#include <fstream>
#include <sstream>

#include "config/uOptions.h"
#include "core/uInput.h"
#include "core/uScreenCodes.h"
#include "core/uScreenHost.h"
#include "core/uT.h"
#include "platform/Files.h"
#include "render/uFonts.h"
#include "render/uStateBlocks.h"
#include "render/uTexLabels.h"
#include "render/uV.h"

namespace {

// The logo needs this much height; below it the credits have the screen.
constexpr int32_t LogoMinHeight = 600;
constexpr int32_t LogoX = 32, LogoY = 32;
// Roles start this far left of the right edge, names end this far left of
// it, both lines end this far above the bottom edge.
constexpr int32_t RolesFromRight = 532, NamesFromRight = 32, CreditsFromBottom = 16;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// An empty line would be dropped by the label's line split and shift every
// line after it against the other column; a space keeps its place. A
// separator "-" shows as a gap between groups, not as a stray dash.
std::string ShownLine(const std::string& text) { return text.empty() || text == "-" ? " " : text; }

TTexLabelEx* CreditsLabel(const std::string& text, uint8_t hAlign, int32_t x) {
  TTexLabelExParams p;
  p.Font = FontBWComic16;
  p.LetterSpacing = -2;
  p.LineSpacing = Options.Height > LogoMinHeight ? -8 : -12;
  p.HAlign = hAlign;
  p.VAlign = 1;  // the last line ends at the anchor
  p.Text = text;
  auto* label = new TTexLabelEx(p);
  label->X = PixelLeftX(x);
  label->Y = PixelTopY(Options.Height - CreditsFromBottom);
  return label;
}

}  // namespace

TCredits ParseCredits(const std::string& text) {
  TCredits credits;
  std::istringstream in(text);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    const size_t bar = line.find('|');
    const std::string role = Trimmed(line.substr(0, bar));
    const std::string name = bar == std::string::npos ? "" : Trimmed(line.substr(bar + 1));
    if (!first) {
      credits.Roles += '\n';
      credits.Names += '\n';
    }
    credits.Roles += ShownLine(role);
    credits.Names += ShownLine(name);
    first = false;
  }
  return credits;
}

TW_About::TW_About() {
  Background = Add(new TColorRect());
  Background->StateBlock = BlockVertexColor;
  Background->SetRectPixels(0, 0, Options.Width, Options.Height);
  Background->SetCornerColors(0xFFFFFFFF, 0xFFCBD0E3, 0xFFFFFFFF, 0xFFCBD0E3);
  Background->FillVertexBuffer();
  if (Options.Height >= LogoMinHeight) {
    Logo = Add(new TTexRect256(LogoX, LogoY, "\\Textures\\About\\Wormdrift.tga", false));
    Logo->StateBlock = BlockAlphaTexture;
  }
  const std::string path = ProgramDir + "\\Credits.txt";
  std::string text;
  if (FileExists(path)) {
    try {
      const std::vector<uint8_t> bytes = ReadWholeFile(path, "TW_About.Create");
      text.assign(bytes.begin(), bytes.end());
    } catch (const TFileError& e) {
      ReportError(e.Message);
    }
  } else {
    ReportError("TW_About.Create: can't read file \"" + ShownPath(path) + "\"");
  }
  const TCredits credits = ParseCredits(text);
  if (!credits.Roles.empty()) {
    Roles = Add(CreditsLabel(credits.Roles, 1, Options.Width - RolesFromRight));
    Names = Add(CreditsLabel(credits.Names, 2, Options.Width - NamesFromRight));
  }
  OpenPage(*this);
}

bool TW_About::KeyEvent(uint16_t key) {
  if (!IsAnyKey(key)) return false;
  CloseScreen(*this, ScreenMainMenu);
  return true;
}

void TW_About::MouseEvent() {
  if (Clicks.WentDown()) CloseScreen(*this, ScreenMainMenu);
}
