// uGameCards: the level card, the loss panel and the controls card.
#include "screens/uGameCards.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>
#include <utility>

#include "config/uOptions.h"
#include "core/uInput.h"
#include "game/uGameObjects.h"
#include "platform/KeyMap.h"
#include "render/uFonts.h"
#include "render/uITF.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "render/uVisual.h"
#include "screens/uW_Game.h"
#include "store/uGameDat_v1.h"
#include "toolkit/uMyList.h"

namespace {

// [SECTION] Looks

// A card: a light rim round a navy body, darker at the foot, over a shade
// of the level.
constexpr uint32_t CardRim = 0xFFA9C1E4, CardTop = 0xF2334F80, CardBottom = 0xF21A2947;
constexpr uint32_t ShadeColor = 0x80000000;
constexpr int32_t Rim = 2;

// The level card, pixels.
constexpr int32_t CardWidth = 460, CardPad = 18, TitleHeight = 30, LevelHeight = 34;
constexpr int32_t LineHeight = 30, ValuesX = 150, GapAboveButtons = 14;
constexpr int32_t ButtonWidth = 227, ButtonHeight = 47, ButtonPitch = 54;
constexpr int32_t DiamondCount = 7, DiamondSize = 40;

constexpr const char* RatingTexts[] = {"------", "bad", "norm", "good", "great"};

TColorRect* Rect(TMaster& owner, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top,
                 uint32_t bottom) {
  auto* r = owner.Add(new TColorRect());
  r->StateBlock = BlockTranslucentColor;
  r->SetRectPixels(x, y, w, h);
  r->SetCornerColors(top, top, bottom, bottom);
  r->FillVertexBuffer();
  return r;
}

// Extra pixels between lines that put them pitch pixels apart in font.
int32_t SpacingFor(const TIndexedTextureFont* font, int32_t pitch) {
  return font && pitch > 0 ? pitch - int32_t(font->LineHeight) : 0;
}

// A label with its top-left corner (hAlign 1) or top centre (0) at (x, y),
// its lines pitch pixels apart (0: the font's own).
TTexLabelEx* Label(TMaster& owner, TIndexedTextureFont* font, const std::string& text, int32_t x,
                   int32_t y, uint8_t hAlign, int32_t spacing = -1, int32_t pitch = 0) {
  TTexLabelExParams p;
  p.Font = font;
  p.LetterSpacing = spacing;
  p.LineSpacing = SpacingFor(font, pitch);
  p.HAlign = hAlign;
  p.VAlign = 2;
  p.Text = text;
  auto* label = owner.Add(new TTexLabelEx(p));
  label->X = PixelLeftX(x);
  label->Y = PixelTopY(y);
  return label;
}

std::string Digits(int32_t n, int32_t width) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*d", width, std::max(0, n));
  return text;
}

std::string Clock(double days) {
  const int64_t s = int64_t(std::max(0.0, days) * 86400.0);
  char text[32];
  std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", int32_t(s / 3600 % 100), int32_t(s / 60 % 60),
                int32_t(s % 60));
  return text;
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The widest caption a game button holds: its caption sits 22 pixels left
// of the button's centre, clear of the knob on its right.
constexpr int32_t CaptionRoomPixels = ButtonWidth - 2 * 22 - 3;

}  // namespace

// [SECTION] The choices

TCardChoices LevelCardChoices(bool hasNextLevel, const std::string& nextCollection) {
  TCardChoices c;
  if (hasNextLevel)
    c.Rows.push_back({TCardAction::NextLevel, "Next level", true});
  else if (!nextCollection.empty())
    c.Rows.push_back({TCardAction::NextCollection, "Play " + nextCollection, true});
  else
    c.Rows.push_back({TCardAction::NextLevel, "Next level", false});
  c.Rows.push_back({TCardAction::PlayAgain, "Play again", true});
  c.Rows.push_back({TCardAction::LevelSelection, "Exit to menu", true});
  c.Preselected = c.Rows[0].Enabled ? 0 : int32_t(c.Rows.size()) - 1;
  return c;
}

// [SECTION] The level card

TLevelCardButtons::TLevelCardButtons(int32_t originX, int32_t originY, const TCardChoices& choices)
    : TButtonMaster(originX, originY) {
  UseGameMenuLooks(*this);
  const float room = PixelsToWorld(float(CaptionRoomPixels));
  for (size_t i = 0; i < choices.Rows.size(); ++i) {
    const TCardChoice& row = choices.Rows[i];
    // A long collection name is cut to what the button holds.
    const std::string caption = FitText(FontGameMenu0, row.Caption, PixelsToWorld(1), room);
    CreateButton(int32_t(i), 0, int32_t(i) * ButtonPitch, ButtonWidth, ButtonHeight, SlotGameButton,
                 caption);
    Actions.push_back(row.Action);
    if (row.Action == TCardAction::LevelSelection) BackRow = int32_t(i);
  }
  for (size_t i = 0; i < choices.Rows.size(); ++i)
    if (!choices.Rows[i].Enabled) SetButtonDisabled(int32_t(i));
  SetButtonActive(choices.Preselected);
}

bool TLevelCardButtons::KeyEvent(uint16_t key) {
  if (Busy) return false;
  if (KeysHeldExactly({VK_ESCAPE})) {
    SetButtonPressed(BackRow);
    return true;
  }
  return TButtonMaster::KeyEvent(key);
}

void TLevelCardButtons::OnClick(int32_t index) {
  auto* card = dynamic_cast<TLevelCard*>(Owner);
  if (!card || index < 0 || size_t(index) >= Actions.size() || !card->Chosen) return;
  // The screen may close with the choice: nothing follows it here.
  const TLevelCard::TChosen chosen = card->Chosen;
  chosen(Actions[size_t(index)]);
}

std::string TLevelCard::TitleOf(const TLevelCardFacts& f) {
  if (f.Finished) return Upper(f.Collection) + " FINISHED!";
  return "LEVEL COMPLETE";
}

void TLevelCard::Lines(const TLevelCardFacts& f, std::string& captions, std::string& values) {
  captions = "Score\nTime";
  values = Digits(f.Score, 7) + (f.Skill.empty() ? "" : "   " + f.Skill) + "\n" + Clock(f.Elapsed);
  if (f.Records) {
    captions += "\nBest";
    values += "\n" + Digits(f.BestScore, 7) + (f.NewBest ? "   a new best!" : "");
  }
  if (f.Rating > 0 && f.Rating < std::size(RatingTexts)) {
    captions += "\nRating";
    values += std::string("\n") + RatingTexts[f.Rating];
  }
  if (f.Finished) {
    captions += "\n" + f.Collection;
    values += "\n" + std::to_string(f.Passed) + " of " + std::to_string(f.LevelCount) +
              " passed, " + Digits(f.TotalScore, 8);
  }
}

TLevelCard::TLevelCard(const TLevelCardFacts& facts, TChosen chosen)
    : Choices(LevelCardChoices(facts.HasNextLevel, facts.NextCollection)),
      Chosen(std::move(chosen)) {
  std::string captions, values;
  Lines(facts, captions, values);
  const int32_t lines = int32_t(std::count(captions.begin(), captions.end(), '\n')) + 1;
  const int32_t rows = int32_t(Choices.Rows.size());
  Width = CardWidth;
  Height = CardPad + TitleHeight + LevelHeight + lines * LineHeight + GapAboveButtons +
           rows * ButtonPitch - (ButtonPitch - ButtonHeight) + CardPad;
  const int32_t W = Options.Width, H = Options.Height;
  // Centred on the level's view, kept on the display.
  Left = (W - Width) / 2;
  Top = std::max(0, (H - GamePanelBand - Height) / 2);
  Shade = Rect(*this, 0, 0, W, H, ShadeColor, ShadeColor);
  Frame = Rect(*this, Left - Rim, Top - Rim, Width + 2 * Rim, Height + 2 * Rim, CardRim, CardRim);
  Inner = Rect(*this, Left, Top, Width, Height, CardTop, CardBottom);
  int32_t y = Top + CardPad;
  Title = Label(*this, FontYellowMyriad21, TitleOf(facts), Left + Width / 2, y, 0, 1);
  y += TitleHeight;
  LevelLabel = Label(*this, FontComic24, facts.Level, Left + Width / 2, y, 0);
  y += LevelHeight;
  Captions = Label(*this, FontComic24, captions, Left + CardPad + 8, y, 1, -1, LineHeight);
  Values = Label(*this, FontComic24, values, Left + ValuesX, y, 1, -1, LineHeight);
  y += lines * LineHeight + GapAboveButtons;
  Buttons = Add(new TLevelCardButtons(Left + (Width - ButtonWidth) / 2, y, Choices));
  if (facts.Finished)
    for (int32_t i = 0; i < DiamondCount; ++i) {
      auto* d = Add(new TTexRect());
      d->TexIndex = SlotDiamond;
      d->StateBlock = BlockAlphaTexture;
      d->FitTexture();
      Diamonds.push_back(d);
    }
  BeforeStep();
  KeyFocus = Buttons;
  MouseFocus = Buttons;
}

TLevelCard::~TLevelCard() {
  if ((KeyFocus == Buttons || MouseFocus == Buttons) && Owner) {
    KeyFocus = Owner;
    MouseFocus = Owner;
  }
}

void TLevelCard::BeforeStep() {
  // The celebration: Diamonds dancing along the card's top edge.
  for (size_t i = 0; i < Diamonds.size(); ++i) {
    TTexRect* d = Diamonds[i];
    const double phase = double(Age) * 0.09 + double(i) * 0.9;
    d->TexIndex = SlotDiamond + int32_t((Age / 3 + int32_t(i) * 2) % 15);
    const int32_t cx = Left + int32_t((i + 0.5) * Width / Diamonds.size());
    const int32_t cy =
        Top - DiamondSize / 2 - int32_t(std::lround(10 * std::fabs(std::sin(phase))));
    d->SetRectPixels(cx - DiamondSize / 2, cy - DiamondSize / 2, cx + DiamondSize / 2,
                     cy + DiamondSize / 2);
    d->FillVertexBuffer();
  }
}

// [SECTION] The loss panel

TFailedPanel::TFailedPanel(int32_t x, int32_t bottom) {
  TTexLabelExParams p;
  p.Font = FontYellowMyriad21;
  p.LetterSpacing = 0;
  p.Text = Text;
  Label = new TTexLabelEx(p);
  const int32_t w = WorldToPixels(Label->Width) + 2 * 20, h = WorldToPixels(Label->Height) + 2 * 8;
  const int32_t left = x - w / 2, top = std::max(0, bottom - h);
  Frame = Rect(*this, left - Rim, top - Rim, w + 2 * Rim, h + 2 * Rim, CardRim, CardRim);
  Inner = Rect(*this, left, top, w, h, CardTop, CardBottom);
  Add(Label);
  Label->X = PixelLeftX(x);
  Label->Y = PixelTopY(top + h / 2);
}

// [SECTION] The controls card

const std::vector<TControlsCardRow>& TControlsCard::Rows() {
  static const std::vector<TControlsCardRow> rows = {
      {"Arrow keys", "crawl, eat Clouds, push"},
      {"Space + arrow", "lick: eat beside him"},
      {"Escape", "the level's menu"},
      {"Backspace", "hold to rewind"},
      {"F1", "help: every key"},
  };
  return rows;
}

TControlsCard::TControlsCard() {
  std::string keys, actions;
  for (const TControlsCardRow& r : Rows()) {
    keys += (keys.empty() ? "" : "\n") + std::string(r.Keys);
    actions += (actions.empty() ? "" : "\n") + std::string(r.Action);
  }
  constexpr int32_t pad = 12, gap = 24, line = 28;
  TTexLabelExParams p;
  p.Font = FontYellowMyriad21;
  p.LetterSpacing = -1;
  p.LineSpacing = SpacingFor(FontYellowMyriad21, line);
  p.HAlign = 1;
  p.VAlign = 2;
  p.Text = keys;
  Keys = new TTexLabelEx(p);
  p.Font = FontComic24;
  p.LineSpacing = SpacingFor(FontComic24, line);
  p.Text = actions;
  Actions = new TTexLabelEx(p);
  const int32_t keysW = WorldToPixels(Keys->Width), actionsW = WorldToPixels(Actions->Width);
  const int32_t w = pad + keysW + gap + actionsW + pad;
  const int32_t h = pad + int32_t(Rows().size()) * line + pad / 2;
  const int32_t left = (Options.Width - w) / 2;
  const int32_t top = std::max(0, Options.Height - GamePanelBand - 16 - h);
  Frame = Rect(*this, left - Rim, top - Rim, w + 2 * Rim, h + 2 * Rim, CardRim, CardRim);
  Inner = Rect(*this, left, top, w, h, CardTop, CardBottom);
  Add(Keys);
  Add(Actions);
  Keys->X = PixelLeftX(left + pad);
  Keys->Y = PixelTopY(top + pad);
  Actions->X = PixelLeftX(left + pad + keysW + gap);
  Actions->Y = PixelTopY(top + pad);
  Keys->StateBlock = Actions->StateBlock = BlockFadingTexture;
  Keys->SetColor(0xFFFFFFFF);
  Actions->SetColor(0xFFFFFFFF);
}

void TControlsCard::BeforeStep() {
  if (FadeAge < 0) {
    if (MapPlayer) {
      if (LastX >= 0 && (MapPlayer->x0 != LastX || MapPlayer->y0 != LastY)) ++Moves;
      LastX = MapPlayer->x0;
      LastY = MapPlayer->y0;
    }
    if (Moves >= CellsToGo || Age >= LongestSteps) FadeAge = 0;
    return;
  }
  ++FadeAge;
  if (FadeAge >= FadeSteps) {
    Dead = 1;
    return;
  }
  const double f = 1.0 - double(FadeAge) / FadeSteps;
  auto scaled = [f](uint32_t c) {
    return (c & 0xFFFFFF) | (uint32_t(std::lround(double(c >> 24) * f)) << 24);
  };
  Frame->SetCornerColors(scaled(CardRim), scaled(CardRim), scaled(CardRim), scaled(CardRim));
  Inner->SetCornerColors(scaled(CardTop), scaled(CardTop), scaled(CardBottom), scaled(CardBottom));
  Frame->FillVertexBuffer();
  Inner->FillVertexBuffer();
  Keys->SetColor(scaled(0xFFFFFFFF));
  Actions->SetColor(scaled(0xFFFFFFFF));
}

bool IsFirstLesson(const std::string& collectionFileName, int32_t levelIndex) {
  std::string name = collectionFileName;
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return levelIndex == 0 && name == "tutorial.cln";
}
