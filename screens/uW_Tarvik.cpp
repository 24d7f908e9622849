// uW_Tarvik: the splash screen and the publisher file.
#include "screens/uW_Tarvik.h"

#include <algorithm>
#include <cmath>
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
#include "store/uSound.h"

int32_t PublisherCount = 0;
uint32_t DeveloperLogoBGColor = 0;
uint32_t Publisher1LogoBGColor = 0;
uint32_t Publisher2LogoBGColor = 0;

namespace {

// The logos are drawn with their own alpha over the clear colour: opaque
// pictures look the same, and a logo with transparent parts shows the
// background colour there rather than black.
constexpr int32_t BlockLogo = BlockAlphaTexture;

// Steps of each phase; the prompt waits for ever.
constexpr int32_t DeveloperSteps = 400, CrossFadeSteps = 300;

// [SECTION] Publisher file keys

struct TPublisherKey {
  const char* Key;
  void (*Set)(uint32_t value);
};
const TPublisherKey PublisherKeys[] = {
    {"PublisherCount", [](uint32_t v) { PublisherCount = static_cast<int32_t>(v); }},
    {"DeveloperLogoBGColor", [](uint32_t v) { DeveloperLogoBGColor = v; }},
    {"Publisher1LogoBGColor", [](uint32_t v) { Publisher1LogoBGColor = v | 0xFF000000u; }},
    {"Publisher2LogoBGColor", [](uint32_t v) { Publisher2LogoBGColor = v | 0xFF000000u; }},
};

// One to eight hexadecimal digits, either case, nothing else.
bool ParseHex(const std::string& text, uint32_t& value) {
  if (text.empty() || text.size() > 8) return false;
  value = 0;
  for (char c : text) {
    int32_t digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}

// The words of a line split at spaces (runs of spaces count as one).
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

void ResetPublisherSettings() {
  PublisherCount = 0;
  DeveloperLogoBGColor = Publisher1LogoBGColor = Publisher2LogoBGColor = 0;
}

std::vector<std::string> ApplyPublisherSettings(const std::string& text) {
  std::vector<std::string> bad;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // CR LF files; tabs count as spaces.
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\t', ' ');
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    for (const TPublisherKey& key : PublisherKeys) {
      if (words[0] != key.Key) continue;
      const std::string value = words.size() > 1 ? words[1] : std::string();
      uint32_t v = 0;
      if (ParseHex(value, v))
        key.Set(v);
      else
        bad.push_back(words[0] + " " + value);
    }
  }
  return bad;
}

std::string ReadPublisherSettings() {
  const std::string path = ProgramDir + "\\Wormdrift.ini";
  if (!FileExists(path)) return "";
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(path, "uW_Tarvik.ReadPublisherSettings");
  } catch (const TFileError& e) {
    return e.Message;
  }
  const std::vector<std::string> bad =
      ApplyPublisherSettings(std::string(bytes.begin(), bytes.end()));
  if (bad.empty()) return "";
  std::string list;
  for (const std::string& b : bad)
    list += (list.empty() ? "" : ", ") + std::string("\"") + b + "\"";
  return "uW_Tarvik.ReadPublisherSettings: values that are not hexadecimal are ignored in " + path +
         ": " + list;
}

// [SECTION] TW_Tarvik

TW_Tarvik::TW_Tarvik() {
  Text0 = Add(new TTexRect256Alpha(0, 0, "\\Textures\\Tarvik\\Text0.tga", true));
  Text1 = Add(new TTexRect256Alpha(0, 0, "\\Textures\\Tarvik\\Text1.tga", true));
  // The lines fade in during the developer's phase.
  Text0->Alpha = 0;
  Text1->Alpha = 0;
  DeveloperLogo = Add(new TTexRect256(0, 0, "\\Textures\\Tarvik\\Tarvik.tga", true));
  DeveloperLogo->StateBlock = BlockLogo;
  Publisher1Logo = Add(new TTexRect256(0, 0, "\\Textures\\Tarvik\\Publisher1_logo.tga", true));
  Publisher1Logo->StateBlock = BlockLogo;
  Publisher1Logo->Visible = 0;
  // A second publisher named in the file but without its logo is reported
  // once; the splash then shows the first publisher's logo last.
  const std::string second = "\\Textures\\Tarvik\\Publisher2_logo.tga";
  if (PublisherCount > 1 && !FileExists(ProgramDir + second))
    ReportError("TW_Tarvik.Create: PublisherCount is " + std::to_string(PublisherCount) +
                " but there is no \"" + ShownPath(ProgramDir + second) + "\"");
  else if (PublisherCount > 1) {
    Publisher2Logo = Add(new TTexRect256(0, 0, second, true));
    Publisher2Logo->StateBlock = BlockLogo;
    Publisher2Logo->Visible = 0;
  }
  Fader = Add(new TColorRect());
  Fader->StateBlock = BlockTranslucentColor;
  Fader->SetRectPixels(0, 0, Options.Width, Options.Height);
  Fader->SetColor(0);
  Fader->FillVertexBuffer();
  Fader->Visible = 0;
  Prompt = Add(new TTexLabel(FontBWComic16, "Press any key to continue", -2));
  Prompt->SetColor(0x00FFFFFF);
  Prompt->StateBlock = BlockFadingTexture;

  // The logo and the lines under it stand as one block, a little below the
  // centre on large screens.
  const bool large = Options.Width > 1023;
  const int32_t t = large ? 100 : -10, gap = large ? 70 : 10;
  const int32_t h0 = DeveloperLogo->PicHeight, h1 = Text0->PicHeight, h2 = Text1->PicHeight;
  const int32_t logoTop = (Options.Height + t - (h0 + h1 + h2)) / 2;
  auto placeTop = [](TTexRect256& picture, int32_t top) {
    picture.Centered = 0;
    picture.PixelX = (Options.Width - picture.PicWidth) / 2;
    picture.PixelY = top;
    picture.BuildVertices();
    picture.FillVertexBuffer();
  };
  placeTop(*DeveloperLogo, logoTop);
  placeTop(*Text0, logoTop + h0 + gap);
  placeTop(*Text1, logoTop + h0 + gap + h1);
  CentreLabelAt(*Prompt, Options.Width / 2, logoTop + h0 + gap + h1 + h2 / 2);

  OpenPage(*this);
  if (SoundDepot) SoundDepot->PlayMusic(MusicIntro, 0, MusicPlayFlags);
  SetPhase(0);
}

int32_t TW_Tarvik::Publishers() const {
  if (PublisherCount >= 2 && Publisher2Logo) return 2;
  return PublisherCount >= 1 ? 1 : 0;
}

void TW_Tarvik::SetPhase(uint8_t p) {
  if ((p == 1 || p == 2) && Publishers() == 0) p = 3;
  if (p == 2 && Publishers() == 1) p = 3;
  Timer = p == 0 ? DeveloperSteps : p == 3 ? PromptTimer : CrossFadeSteps;
  Phase = p;
  Fader->Visible = p == 1 || p == 2 ? 1 : 0;
}

void TW_Tarvik::FadeTo(uint32_t colour, float alpha) {
  const uint32_t a = static_cast<uint32_t>(std::nearbyint(std::clamp(alpha, 0.0f, 1.0f) * 255));
  Fader->SetColor((colour & 0x00FFFFFF) | (a << 24));
  Fader->FillVertexBuffer();
}

void TW_Tarvik::ShowDeveloper(bool shown) {
  const uint8_t v = shown ? 1 : 0;
  DeveloperLogo->Visible = v;
  Text0->Visible = v;
  Text1->Visible = v;
}

void TW_Tarvik::BeforeStep() {
  Timer -= 1;
  ClearEnabled = 1;
  const float t = static_cast<float>(Timer);
  switch (Phase) {
    case 0:
      ClearColour = DeveloperLogoBGColor;
      Fader->Visible = 0;
      if (Timer > 160 && Timer < 190) Text0->Alpha = (190 - t) / 30;
      if (Timer > 30 && Timer < 120) Text1->Alpha = (120 - t) / 90;
      break;
    case 1:
      Fader->Visible = 1;
      if (Timer > 200 && Timer < 300) {
        ShowDeveloper(true);
        Publisher1Logo->Visible = 0;
        ClearColour = DeveloperLogoBGColor;
        FadeTo(Publisher1LogoBGColor, (300 - t) / 100);
      } else if (Timer > 100 && Timer < 200) {
        ShowDeveloper(false);
        Publisher1Logo->Visible = 1;
        ClearColour = Publisher1LogoBGColor;
        FadeTo(Publisher1LogoBGColor, 1 - (200 - t) / 100);
      }
      break;
    case 2:
      Fader->Visible = 1;
      if (Timer > 200 && Timer < 300) {
        ShowDeveloper(false);
        Publisher1Logo->Visible = 1;
        if (Publisher2Logo) Publisher2Logo->Visible = 0;
        ClearColour = Publisher1LogoBGColor;
        FadeTo(Publisher2LogoBGColor, (300 - t) / 100);
      } else if (Timer > 100 && Timer < 200) {
        ShowDeveloper(false);
        Publisher1Logo->Visible = 0;
        if (Publisher2Logo) Publisher2Logo->Visible = 1;
        ClearColour = Publisher2LogoBGColor;
        FadeTo(Publisher2LogoBGColor, 1 - (200 - t) / 100);
      }
      break;
    default: {
      // The last logo that exists stays, under the prompt.
      const int32_t n = Publishers();
      ShowDeveloper(n == 0);
      if (n == 0) {
        Text0->Alpha = Text1->Alpha = 1;
        ClearColour = DeveloperLogoBGColor;
      }
      Publisher1Logo->Visible = n == 1 ? 1 : 0;
      if (Publisher2Logo) Publisher2Logo->Visible = n == 2 ? 1 : 0;
      if (n == 1) ClearColour = Publisher1LogoBGColor;
      if (n == 2) ClearColour = Publisher2LogoBGColor;
      Fader->Visible = 0;
      const float shown = static_cast<float>(PromptTimer - static_cast<int64_t>(Timer));
      Prompt->SetColor(WithAlpha(0xFFFFFF, std::min(1.0f, shown / 100)));
      break;
    }
  }
  if (Phase < 3 && Timer <= 0) SetPhase(static_cast<uint8_t>(Phase + 1));
}

void TW_Tarvik::Render() {
  if (ClearEnabled && D3DDevice)
    CheckD3D(D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, ClearColour, 1.0f, 0));
  TMaster::Render();
}

void TW_Tarvik::Advance() {
  if (Dead) return;
  if (Phase == 3)
    CloseScreen(*this, ScreenMainMenu);
  else
    SetPhase(static_cast<uint8_t>(Phase + 1));
}

bool TW_Tarvik::KeyEvent(uint16_t key) {
  if (!IsAnyKey(key)) return false;
  Advance();
  return true;
}

void TW_Tarvik::MouseEvent() {
  if (Clicks.WentDown()) Advance();
}
