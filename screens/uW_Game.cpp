// uW_Game: the game screen and its widgets.
#include "screens/uW_Game.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uInput.h"
#include "core/uSamples.h"
#include "core/uScreenHost.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uLevelSession.h"
#include "game/uLevels.h"
#include "game/uMap.h"
#include "game/uMapWin.h"
#include "game/uProofs.h"
#include "platform/KeyMap.h"
#include "render/uDebug.h"
#include "render/uFonts.h"
#include "render/uTGA.h"
#include "render/uV.h"
#include "screens/uGameCards.h"
#include "screens/uGameRect.h"
#include "screens/uSky.h"
#include "screens/uW_Help.h"
#include "screens/uW_Menu2.h"
#include "screens/uW_Menu3.h"
#include "store/uCollections.h"
#include "store/uGameDat.h"
#include "store/uRating.h"
#include "store/uSound.h"

float ScoreFactor = 1.0f;
float DamageFactor = 1.0f;

void ResetSkillFactors() { ScoreFactor = DamageFactor = 1.0f; }

namespace {

TW_Game* GameScreen = nullptr;
bool DemoRequested = false;

constexpr int32_t ControlSteps = 8;
constexpr int32_t ObjectivesSteps = 300;
// A hint line stays this many pixels inside the display.
constexpr int32_t PanelMargin = 40;
// The demo's and the rewind's captions hang this far below the top, this
// far inside their box.
constexpr int32_t CaptionTop = 10, CaptionPadX = 14, CaptionPadY = 5;

// Round half to even, as the score and the percentages count.
int32_t RoundEven(double v) { return int32_t(std::nearbyint(v)); }

void PlayClick() {
  if (SoundDepot) SoundDepot->Play(SampleListClick);
}

TTexLabelEx* HudLabel(const std::string& text, int32_t spacing, int32_t x, int32_t y) {
  TTexLabelExParams p;
  p.Font = FontComic24;
  p.LetterSpacing = spacing;
  p.HAlign = 1;  // from the origin
  p.VAlign = 2;  // hanging below it
  p.Text = text;
  auto* label = new TTexLabelEx(p);
  label->X = PixelLeftX(x);
  label->Y = PixelTopY(y);
  return label;
}

std::string ThreeDigits(int32_t n) { return FixedDigits(n, 3); }

// The file name of a stand-alone level without folder and extension.
std::string StandAloneName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name.substr(0, MaxLevelNameLength);
}

}  // namespace

TW_Game* CurrentGameScreen() { return GameScreen; }

void RequestDemo() { DemoRequested = true; }

//-----------------------------------------------------------------------------
// [SECTION] The result and the record
//-----------------------------------------------------------------------------

void RecordResult(TGameDat_PlayerRec& player, int32_t outcome, int32_t score, double elapsed,
                  const TResultExtras& extras) {
  auto& levels = player.Collection.Levels;
  const int32_t count = std::min<int32_t>(player.Collection.LevelCount, int32_t(levels.size()));
  // Counts and sums stop at their largest value; a store's numbers are
  // outside data.
  const auto saturated = [](int64_t value) {
    return int32_t(std::clamp<int64_t>(value, 0, INT32_MAX));
  };
  player.TotalTime = std::max(0.0, player.TotalTime + elapsed);
  if (extras.NewAttempt) player.GamesPlayed = saturated(int64_t(player.GamesPlayed) + 1);
  if (player.CurrentLevel < 0 || player.CurrentLevel >= count) return;
  TGameDat_LevelRec& level = levels[size_t(player.CurrentLevel)];
  level.Time = std::max(0.0, level.Time + elapsed);
  if (extras.NewAttempt) level.Attempts = saturated(int64_t(level.Attempts) + 1);
  if (outcome != OutcomeWon) return;
  KeepBestRating(level, extras.Rating);
  if (level.Status != LevelPassed || score > level.BestScore) {
    level.Status = LevelPassed;
    player.TotalScore =
        saturated(int64_t(player.TotalScore) + int64_t(score) - int64_t(level.BestScore));
    level.BestScore = score;
  }
  if (player.CurrentLevel + 1 < count) {
    player.CurrentLevel += 1;
    TGameDat_LevelRec& next = levels[size_t(player.CurrentLevel)];
    if (next.Status == LevelUnknown) next.Status = LevelCurrent;
  }
}

std::string FitPanelText(const TIndexedTextureFont* font, const std::string& text, float spacing,
                         int32_t lineSpacing, float maxWidth, float maxHeight) {
  // Past this many characters no display shows more of a text.
  constexpr size_t MaxShown = 4096;
  const bool cut = text.size() > MaxShown;
  std::string lines = WrapText(font, cut ? text.substr(0, MaxShown) : text, spacing, maxWidth);
  float w = 0, lineHeight = 0;
  if (font) font->MeasureText("Ag", w, lineHeight, spacing);
  lineHeight += PixelsToWorld(float(lineSpacing));
  const size_t fit =
      lineHeight > 0 ? size_t(std::max(1.0f, std::floor(maxHeight / lineHeight))) : SIZE_MAX;
  // The end of the last line that fits, npos when all of them do.
  size_t end = std::string::npos, from = 0;
  for (size_t kept = 0; kept < fit; ++kept) {
    end = lines.find('\n', from);
    if (end == std::string::npos) break;
    from = end + 1;
  }
  if (end == std::string::npos && !cut) return lines;
  if (end != std::string::npos) lines.erase(end);
  return lines + "...";
}

std::string WrapText(const TIndexedTextureFont* font, const std::string& text, float spacing,
                     float maxWidth) {
  if (!font) return text;
  auto width = [&](const std::string& s) {
    float w = 0, h = 0;
    font->MeasureText(s, w, h, spacing);
    return w;
  };
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    std::string current;
    size_t at = 0;
    while (at <= line.size()) {
      size_t space = line.find(' ', at);
      if (space == std::string::npos) space = line.size();
      const std::string word = line.substr(at, space - at);
      const std::string joined = current.empty() ? word : current + " " + word;
      if (!current.empty() && width(joined) > maxWidth) {
        out += current + "\n";
        current = word;
      } else {
        current = joined;
      }
      at = space + 1;
    }
    out += current;
    if (end < text.size()) out += "\n";
    start = end + 1;
  }
  return out;
}

//-----------------------------------------------------------------------------
// [SECTION] The level controls
//-----------------------------------------------------------------------------

int32_t MinimumCellPixels(int32_t mapW, int32_t mapH, int32_t displayW, int32_t displayH) {
  if (mapW < 1 || mapH < 1) return 0;
  const double w = double(displayW) / mapW, h = double(displayH - GamePanelBand) / mapH;
  return int32_t(std::ceil(std::max(w, h)));
}

int32_t StepsPerSecondOfLevel(int32_t n) { return n >= 8 ? 300 : 14 * n; }

TVolumeControl::TVolumeControl(int32_t x, uint8_t kind, int32_t steps, int32_t y)
    : Kind(kind), Steps(steps) {
  Sprite = Add(new TTexRect());
  Sprite->TexIndex = SlotVolumes;
  Sprite->StateBlock = BlockAlphaTexture;
  Sprite->SetRectPixels(x, y, x + SpriteWidth, y + SpriteHeight);
  Sprite->FillVertexBuffer();
}

bool TVolumeControl::SetLevel(int32_t n) {
  if (n < LowestLevel() || n > Steps) return false;
  Level = n;
  const int32_t u = (n / 8) * SpriteWidth, v = (n % 8) * SpriteHeight;
  Sprite->SetTexRectPixels(u, v, u + SpriteWidth, v + SpriteHeight);
  Sprite->FillVertexBuffer();
  const float value = float(n) / float(Steps);
  switch (Kind) {
    case KindSound: GameDat.SoundVolume = value; break;
    case KindMusic:
      GameDat.MusicVolume = value;
      if (SoundDepot) SoundDepot->SetAllMusicVolume(1.0f);
      break;
    case KindZoom: {
      GameDat.Zoom = value;
      const int32_t least = MinimumCellPixels(MapWidth, MapHeight, Options.Width, Options.Height);
      TargetCellSize = CellSizeOfPixels(std::max(8 * n, least));
      break;
    }
    case KindSpeed:
      GameDat.Speed = value;
      SetStepRate(StepsPerSecondOfLevel(n));
      break;
    default: break;
  }
  return true;
}

void TVolumeControl::Click(float y, float x) {
  const float left = Sprite->Left(), top = Sprite->Top();
  if (x < left || x > left + Sprite->Width || y > top || y < top - Sprite->Height) return;
  const int32_t f = int32_t((x - left) / Sprite->Width * 8);
  const int32_t n = (Kind == KindSound || Kind == KindMusic) ? (f == 0 ? 0 : f + 1) : f + 1;
  SetLevel(n);
}

//-----------------------------------------------------------------------------
// [SECTION] Counter markers, the heart, labels, highlights
//-----------------------------------------------------------------------------

TFishka::TFishka(uint8_t row, uint8_t kind) : Row(row), Kind(kind) {
  CenterY = Options.Height - (row == RowBombs ? 16 : 44);
  TexIndex = row == RowBombs ? SlotTimeBomb : SlotDiamond;
  StateBlock = kind == KindExitOpen ? BlockTintedAlphaTexture : BlockAlphaTexture;
  Duration = kind == KindExitOpen ? 25 : 20;
  Show();
}

void TFishka::Show() {
  int32_t half = 12;
  if (Kind == KindChanged) {
    const float x = float(Age) / float(Duration);
    TexIndex =
        Row == RowBombs ? int32_t((1 - x / 2) * 15) + SlotTimeBomb : int32_t(x * 14) + SlotDiamond;
    half = RoundEven(32.0 * (1 - 0.65 * x));
  }
  FitTexture();
  SetRectPixels(CenterX - half, CenterY - half, CenterX + half, CenterY + half);
  FillVertexBuffer();
}

void TFishka::Step() {
  if (Kind == KindChanged) {
    if (Age > Duration) {
      Dead = 1;
      return;
    }
    Show();
    return;
  }
  const int32_t phase = Age % 25;
  if (phase == 0) {
    static const D3DCOLORVALUE red{1, 0, 0, 1}, yellow{1, 1, 0, 1}, cyan{0, 1, 1, 1},
        white{1, 1, 1, 1};
    static const D3DCOLORVALUE* const pairs[4][2] = {
        {&red, &yellow}, {&yellow, &cyan}, {&cyan, &white}, {&white, &red}};
    const int32_t k = (Age % 100) / 25;
    ColorFrom = *pairs[k][0];
    ColorTo = *pairs[k][1];
  }
  const float t = float(phase) / 25;
  auto channel = [t](float a, float b) { return uint32_t(RoundEven((a + (b - a) * t) * 255)); };
  CycleColor = ColorRGBA(channel(ColorFrom.r, ColorTo.r), channel(ColorFrom.g, ColorTo.g),
                         channel(ColorFrom.b, ColorTo.b), channel(ColorFrom.a, ColorTo.a));
}

void TFishka::PrepareRender() {
  if (Kind == KindExitOpen) SetColor(CycleColor);
  TTexRect::PrepareRender();
  if (Kind == KindExitOpen) ASB(Block(BlockSmoothing));
}

TFadeLabel::TFadeLabel(const TTexLabelExParams& params, int32_t fadeLength, int32_t delay)
    : TTexLabelEx(params), Delay(delay), FadeLength(fadeLength) {
  FadeTime = -delay;
}

TFadeLabel::~TFadeLabel() {
  if (Holder && *Holder == this) *Holder = nullptr;
}

void TFadeLabel::Step() {
  FadeTime = Age - Delay;
  if (FadeTime == 0) StateBlock = BlockFadingTexture;
  if (FadeTime >= FadeLength) Dead = 1;
}

void TFadeLabel::PrepareRender() {
  if (FadeTime >= 0 && FadeLength > 0) {
    StateBlock = BlockFadingTexture;
    const double a = double(FadeLength - FadeTime) / FadeLength * 255;
    SetColor(ColorRGBA(255, 255, 255, uint32_t(std::clamp(RoundEven(a), 0, 255))));
  }
  TTexLabelEx::PrepareRender();
}

THart::THart() {
  TexIndex = SlotHart;
  StateBlock = BlockAlphaTexture;
  SetFromTexture(0, 0, false);
  SetCenteredVertices();
  FillVertexBuffer();
  UseTransform = 1;
  Scaled = 1;
  ScaleX = ScaleY = HeartScale;
  X = PixelXTable[254];
  Y = PixelYTable[Options.Height - 31];
}

THart::~THart() {
  if (PercentLabel) PercentLabel->Holder = nullptr;
}

void THart::SetHealth(float h) {
  h = std::clamp(h, 0.0f, 1.0f);
  Percent = RoundEven(double(h) * 100);
  TW_Game* game = CurrentGameScreen();
  if (PercentLabel) {
    // Gone at once: freed when its owner steps it next.
    PercentLabel->Dead = 1;
    PercentLabel->Visible = 0;
    PercentLabel->Holder = nullptr;
    PercentLabel = nullptr;
  }
  if (game) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2d%%", Percent);
    TTexLabelExParams p;
    p.Font = FontYellowMyriad21;
    p.Text = text;
    PercentLabel = game->Add(new TFadeLabel(p, 200, 100));
    PercentLabel->Holder = &PercentLabel;
    PercentLabel->X = PixelXTable[254 + 1];
    PercentLabel->Y = PixelYTable[Options.Height - 31 - 2];
  }
  TargetScale = float(0.05 + 0.85 * std::sin(double(h) * std::numbers::pi / 2));
  if (h == 0) Visible = 0;
}

void THart::Step() {
  if (TargetScale != HeartScale) {
    if (std::fabs(TargetScale - HeartScale) <= 0.01f)
      HeartScale = TargetScale;
    else
      HeartScale = HeartScale * (1 + 0.03f * (TargetScale - HeartScale));
  }
}

void THart::PrepareRender() {
  ScaleX = ScaleY = HeartScale * (1 + 0.05f * std::sin(0.1f * float(Age)));
  TTexRect::PrepareRender();
  ASB(Block(BlockSmoothing));
}

TMapFadeLabel::TMapFadeLabel(TIndexedTextureFont* font, const std::string& text)
    : TMapTexLabel(font, text, -2) {}

void TMapFadeLabel::Step() {
  MapY -= 1.0f / 120;
  TMapTexLabel::Step();
}

TBlinkRect::TBlinkRect(int32_t x, int32_t y, int32_t height, int32_t width) {
  StateBlock = BlockTranslucentColor;
  SetRectPixels(x, y, width, height);
  SetColor(0x00FFFF00);
  FillVertexBuffer();
}

void TBlinkRect::Step() {
  if (Age >= LifeSteps) {
    Dead = 1;
    return;
  }
  const int32_t a = Age % 40;
  const int32_t t = a <= 19 ? a : 39 - a;
  SetColor(ColorRGBA(255, 255, 0, uint32_t(RoundEven(double(t) / 20 * 255))));
  FillVertexBuffer();
}

//-----------------------------------------------------------------------------
// [SECTION] Pause and the in-game menu
//-----------------------------------------------------------------------------

TPauseRect::TPauseRect() {
  Shade = Add(new TColorRect());
  Shade->StateBlock = BlockTranslucentColor;
  Shade->SetRectPixels(0, 0, Options.Width, Options.Height);
  Shade->SetColor(0);
  Shade->FillVertexBuffer();
  TTexLabelExParams p;
  p.Font = FontYellowMyriad21;
  p.LetterSpacing = 1;
  p.Text = "PAUSED";
  Caption = Add(new TTexLabelEx(p));
  Caption->X = PixelLeftX(Options.Width / 2);
  Caption->Y = PixelTopY(Options.Height / 2);
  KeyFocus = this;
  MouseFocus = this;
}

TPauseRect::~TPauseRect() {
  TW_Game* game = CurrentGameScreen();
  if (!game) return;
  if (game->PauseOverlay == this) game->PauseOverlay = nullptr;
  if (KeyFocus == this) {
    KeyFocus = game;
    MouseFocus = game;
  }
}

bool TPauseRect::KeyEvent(uint16_t key) {
  if (key == VK_BACK) {
    if (TW_Game* game = CurrentGameScreen()) game->BeginRewind(false);
    return true;
  }
  if (key != VK_PAUSE && key != VK_P) return false;
  if (!Closing) PlayClick();
  Closing = 1;
  return true;
}

void TPauseRect::BeforeStep() {
  if (!Closing && Alpha < 0.35f) Alpha += 1.0f / 32;
  if (Closing) {
    if (Alpha > 0) Alpha -= 1.0f / 32;
    if (Alpha <= 0) {
      Alpha = 0;
      if (TW_Game* game = CurrentGameScreen()) {
        game->SetMapFrozen(0);
        if (game->Menu) game->Menu->Dead = 1;
      }
      Dead = 1;
    }
  }
  Shade->SetColor(ColorRGBA(0, 0, 0, uint32_t(std::clamp(RoundEven(Alpha * 255.0), 0, 255))));
  Shade->FillVertexBuffer();
}

namespace {

struct TGameMenuButton {
  int32_t Y;
  const char* Caption;
};
constexpr TGameMenuButton GameMenuButtons[] = {
    {22, "Restart"}, {76, "Continue"}, {129, "Objectives"}, {183, "Exit to menu"}};

}  // namespace

TScreenCaption::TScreenCaption(const std::string& text) {
  TTexLabelExParams p;
  p.Font = FontYellowMyriad21;
  p.LetterSpacing = 1;
  p.LineSpacing = -8;
  p.VAlign = 2;  // hanging below its origin
  p.Text = text;
  Box = Add(new TColorRect());
  Label = Add(new TTexLabelEx(p));
  const int32_t w = WorldToPixels(Label->Width) + 2 * CaptionPadX,
                h = WorldToPixels(Label->Height) + 2 * CaptionPadY;
  Box->StateBlock = BlockTranslucentColor;
  Box->SetRectPixels(Options.Width / 2 - w / 2, CaptionTop, w, h);
  Box->SetColor(0x90101828);
  Box->FillVertexBuffer();
  Label->X = PixelLeftX(Options.Width / 2);
  Label->Y = PixelTopY(CaptionTop + CaptionPadY);
}

void UseGameMenuLooks(TButtonMaster& b) {
  b.Looks[bsNormal] = {FontGameMenu0, 1, -22, 2};
  b.Looks[bsActive] = {FontGameMenu1, -4, -22, 2};
  b.Looks[bsPressed] = {FontGameMenu1, -4, -18, 6};
  b.Looks[bsDisabled] = {FontGameMenu2, 0, -22, 2};
  b.HasCaptions = 1;
  b.PressSteps = 8;
  b.ReleaseAt = 4;
}

TGameButtonMaster::TGameButtonMaster(int32_t originX, int32_t originY, bool full)
    : TButtonMaster(originX, originY), Full(full) {
  UseGameMenuLooks(*this);
  for (int32_t i = 0; i < int32_t(std::size(GameMenuButtons)); ++i)
    CreateButton(i, 20, GameMenuButtons[i].Y, 227, 47, SlotGameButton,
                 i == Rewind && !full ? "Rewind" : GameMenuButtons[i].Caption);
}

bool TGameButtonMaster::KeyEvent(uint16_t key) {
  if (Busy) return false;
  if (key == VK_ESCAPE) {
    // After a loss Escape never rewinds: only "Exit to menu" when chosen.
    if (Selected == ExitToMenu)
      SetButtonPressed(ExitToMenu);
    else if (Full && Buttons[Continue].State != bsDisabled)
      SetButtonPressed(Continue);
    return true;
  }
  if (key == VK_BACK) {
    if (TW_Game* game = CurrentGameScreen()) game->BeginRewind(false);
    return true;
  }
  return TButtonMaster::KeyEvent(key);
}

void TGameButtonMaster::OnClick(int32_t index) {
  if (TW_Game* game = CurrentGameScreen()) game->MenuAction(index);
}

TMenu::TMenu(bool full) : Full(full) {
  Image = Add(new TTexRect256(0, 0, "\\Textures\\Game\\Menu.tga", true));
  Image->StateBlock = BlockAlphaTexture;
  Buttons = Add(new TGameButtonMaster(Image->PixelX, Image->PixelY, full));
  if (!full) {
    const TW_Game* game = CurrentGameScreen();
    if (!game || !game->CanRewind()) Buttons->SetButtonDisabled(TGameButtonMaster::Rewind);
    Buttons->SetButtonDisabled(TGameButtonMaster::Objectives);
  }
  // Escape then Enter goes back to the level: a reflex never throws the
  // attempt away. After a loss there is nothing to continue.
  Buttons->SetButtonActive(full ? TGameButtonMaster::Continue : TGameButtonMaster::Restart);
  KeyFocus = Buttons;
  MouseFocus = Buttons;
}

TMenu::~TMenu() {
  TW_Game* game = CurrentGameScreen();
  if (!game) return;
  if (game->Menu == this) game->Menu = nullptr;
  if (KeyFocus == Buttons) {
    KeyFocus = game;
    MouseFocus = game;
  }
}

//-----------------------------------------------------------------------------
// [SECTION] The text panel
//-----------------------------------------------------------------------------

TFadeTextPanel::TFadeTextPanel(const std::string& text, int32_t duration) : Duration(duration) {
  TTexLabelExParams p;
  p.Font = FontYellowMyriad21;
  p.LetterSpacing = -2;
  p.LineSpacing = -8;
  // Wider than the display it would be cut: it breaks into lines instead.
  // A text longer than the display can show (a level's own hint may be
  // megabytes) is cut to the lines that fit, ending in "...", before any
  // glyph is laid out.
  p.Text = FitPanelText(FontYellowMyriad21, text, PixelsToWorld(-2), p.LineSpacing,
                        PixelsToWorld(float(std::max(64, Options.Width - PanelMargin - 16))),
                        PixelsToWorld(float(std::max(64, Options.Height - PanelMargin - 16))));
  Outer = Add(new TColorRect());
  Inner = Add(new TColorRect());
  Label = Add(new TTexLabelEx(p));
  auto odd = [](int32_t n) { return n % 2 == 0 ? n + 1 : n; };
  const int32_t iw = odd(WorldToPixels(Label->Width) + 12),
                ih = odd(WorldToPixels(Label->Height) + 12);
  Inner->StateBlock = Outer->StateBlock = BlockTranslucentColor;
  Inner->SetCenteredSize(PixelsToWorld(float(iw)), PixelsToWorld(float(ih)));
  Outer->SetCenteredSize(PixelsToWorld(float(iw + 4)), PixelsToWorld(float(ih + 4)));
  Inner->SetCornerColors(InnerColorTop, InnerColorTop, InnerColorBottom, InnerColorBottom);
  Outer->SetColor(OuterColor);
  Inner->UseTransform = Outer->UseTransform = 1;
  Inner->FillVertexBuffer();
  Outer->FillVertexBuffer();
  const float cell = CellSize > 0 ? CellSize : CellSizeOfPixels(64);
  WidthCells = Outer->Width / cell;
  HeightCells = Outer->Height / cell;
  const float px = MapPlayer ? MapPlayer->PosX : 0, py = MapPlayer ? MapPlayer->PosY : 0;
  const float x = px + 0.5f, c = py + 0.5f;
  const float e = c - 1 - HeightCells / 2;
  MapY = e - HeightCells / 2 >= 0 ? e + 1.0f / 128 : c + 1 + HeightCells / 2 + 1.0f / 128;
  MapX = x;
  if (x - WidthCells / 2 < 0) MapX = WidthCells / 2 + 1.0f / 16;
  if (float(MapWidth) < x + WidthCells / 2) MapX = float(MapWidth) - WidthCells / 2 - 1.0f / 16;
}

TFadeTextPanel::~TFadeTextPanel() {
  if (TW_Game* game = CurrentGameScreen(); game && game->TextPanel == this)
    game->TextPanel = nullptr;
}

void TFadeTextPanel::Place() {
  const TWorldPoint p = MapToWorld(MapX, MapY);
  const float x = p.X + float(NudgeX) * HalfPixel, y = p.Y - float(NudgeY) * HalfPixel;
  Label->X = Outer->X = Inner->X = x;
  Label->Y = Outer->Y = Inner->Y = y;
  if (Fading) {
    auto scaled = [this](uint32_t c) {
      const uint32_t a = uint32_t(RoundEven(double(c >> 24) * FadeFactor));
      return (c & 0xFFFFFF) | (std::min<uint32_t>(a, 255) << 24);
    };
    const uint32_t top = scaled(InnerColorTop), bottom = scaled(InnerColorBottom);
    Inner->SetCornerColors(top, top, bottom, bottom);
    Outer->SetColor(scaled(OuterColor));
    Inner->FillVertexBuffer();
    Outer->FillVertexBuffer();
  }
}

void TFadeTextPanel::StartFade() {
  Fading = 1;
  Age = Duration;
}

void TFadeTextPanel::Render() {
  if (!Visible) return;
  Place();
  TMaster::Render();
}

bool TFadeTextPanel::KeyEvent(uint16_t key) {
  switch (key) {
    case VK_NUMPAD2:
    case VK_NUMPAD5: ++NudgeY; return true;
    case VK_NUMPAD8: --NudgeY; return true;
    case VK_NUMPAD4: --NudgeX; return true;
    case VK_NUMPAD6: ++NudgeX; return true;
    default: return false;
  }
}

void TFadeTextPanel::BeforeStep() {
  if (!Fading) {
    if (Age == Duration) Fading = 1;
    if (MapPlayer && MapPlayer->Direct != DirNone) StartFade();
  }
  if (!Fading) return;
  Label->StateBlock = BlockFadingTexture;
  FadeFactor = 1 - float(Age - Duration) / float(FadeLength);
  if (FadeFactor > 0) {
    Label->SetColor(
        ColorRGBA(255, 255, 255, uint32_t(std::clamp(RoundEven(FadeFactor * 255.0), 0, 255))));
  } else {
    Dead = 1;
    if (TW_Game* game = CurrentGameScreen(); game && game->TextPanel == this)
      game->TextPanel = nullptr;
  }
}

//-----------------------------------------------------------------------------
// [SECTION] The game screen
//-----------------------------------------------------------------------------

double TW_Game::GameClock() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  return double(ms) / 86400000.0;
}

TW_Game::TW_Game() {
  GameScreen = this;
  MapFrozen = 0;
  const bool separate = Options.SeparateLevel == 1;
  const bool player = GameDat.Players.Count > 0;
  // A demo plays a level of the player's collection.
  Demo = DemoRequested && player && !separate;
  DemoRequested = false;
  SpeedBeforeDemo = GameDat.Speed;
  Records = player && !separate && !Demo;
  std::string levelName;
  if (player && !separate) {
    TGameDat_PlayerRec& p = CurrentPlayerRec();
    CollectionPath = CurrentCollectionPath();
    if (!CollectionPath.empty()) {
      auto header = std::make_unique<TCollectionHeader>();
      if (ReadCollectionHeader(CollectionPath, *header)) {
        // A collection that gained levels plays them; the record follows.
        if (FitCollectionRecord(p, header->LevelCount)) SaveStore();
        if (p.CurrentLevel < header->LevelCount) levelName = LevelName(*header, p.CurrentLevel);
      } else {
        // Reported already; the map is not to read it again.
        CollectionPath.clear();
      }
    }
    LevelIndex = p.CurrentLevel;
    // A demo leaves the key log of the last attempt as it is.
    if (Keyboard && !Demo) Keyboard->NameLog(p.Collection.FileName.Get(), LevelIndex);
  } else {
    // A stand-alone level: its file names it (and the replay names the
    // file itself).
    if (separate) levelName = StandAloneName(ReadLastLevelName(ProgramDir));
    if (Keyboard) Keyboard->NameLog("", 0);
  }
  // The level's proof: the measure of a win, and what a demo plays. A
  // damaged proofs file was reported by the level selection.
  if (!CollectionPath.empty()) {
    TProofs proofs;
    if (ReadCollectionProofs(CollectionPath, proofs).empty())
      if (const TLevelProof* proof = proofs.Of(LevelIndex)) {
        ProofSteps = proof->WinStep;
        if (Demo) {
          DemoKeys = TKeyPlayback(proof->Changes);
          DemoWinStep = proof->WinStep;
        }
      }
  }
  if (Demo && Keyboard) {
    Keyboard->LogPaused = true;
    KeySourceBeforeDemo = std::move(Keyboard->StateSource);
    Keyboard->StateSource = PlaybackSource(DemoKeys, *Keyboard);
  }

  // 1-2: the seeds, the keyboard, the sky's place, the map.
  PresentationSeed = LevelSeed;
  Sky = Add(new TSky());
  Map = Add(StartLevel(*this, nullptr));
  StepClock.assign(1, 0.0);

  // 3-5: panels, labels, level controls.
  ShownLevelName = levelName;
  BuildPanels();
  BuildLabels(levelName);
  BuildControls();

  if (Map->Loaded && (!Demo || DemoWinStep > 0)) {
    // 6-7: the view, the counters.
    InitView();
    Bombs = -1;
    DiamondsLeft = -1;
    StartCounters(*this, *Map);
  } else {
    ShowLoadFailure(Map->Loaded ? "This level has no proof to show." : Map->LoadError);
  }

  // 8-9: the music, the focus. The level's place in its collection picks
  // the in-game tune: the tunes take turns through a collection, and a
  // level always has the same one.
  if (SoundDepot) {
    SoundDepot->ChooseInGameMusic(LevelIndex);
    SoundDepot->SetAllMusicVolume(1.0f);
    SoundDepot->PlayMusic(MusicInGame, 0, MusicPlayFlags);
  }
  KeyFocus = this;
  MouseFocus = this;

  // 10-11: the heart, the skill; a demo plays at normal skill, as its
  // proof was made.
  Heart = Add(new THart());
  const uint8_t skill = player && !Demo ? CurrentPlayerRec().Skill : 1;
  switch (skill) {
    case 0: ScoreFactor = ::DamageFactor = 0.5f; break;
    case 1: ScoreFactor = ::DamageFactor = 1.0f; break;
    case 2: ScoreFactor = ::DamageFactor = 2.0f; break;
    default: ReportError("TW_Game.Create: strange skill value"); break;
  }

  // 12-13: the objectives, then no catch-up for the time spent here.
  if (Map->Loaded && !LoadMessage) ShowObjectives();
  if (Demo && !LoadMessage)
    StartDemo();
  else
    ShowControlsCard();
  if (ScreenHost) ScreenHost->RestartTimers();
}

TW_Game::~TW_Game() {
  if (CurrentGame == this) CurrentGame = nullptr;
  if (Keyboard) {
    Keyboard->StopRecording();
    if (Demo) {
      Keyboard->StateSource = std::move(KeySourceBeforeDemo);
      Keyboard->LogPaused = false;
    }
  }
  // The pace chosen while watching is not the player's game speed.
  if (Demo) GameDat.Speed = SpeedBeforeDemo;
  if (SoundDepot) SoundDepot->StopMusic(MusicInGame);
  FreeChildren();
  if (GameScreen == this) GameScreen = nullptr;
  if (RestartRequested && ScreenHost) ScreenHost->RequestScreen(ScreenGame);
}

void TW_Game::StartDemo() {
  DemoLabel = Add(new TScreenCaption("DEMO\nEsc back    P pause    Home / End pace"));
  const TGameDat_PlayerRec& p = CurrentPlayerRec();
  MarkDemoWatched(p.Name.Get(), p.Collection.FileName.Get(), LevelIndex);
}

void TW_Game::BuildPanels() {
  const int32_t w = Options.Width, h = Options.Height;
  TTGAHeader left, right;
  ReadTGAHeader(ProgramDir + "\\Textures\\Game\\Panel_Left.tga", left);
  ReadTGAHeader(ProgramDir + "\\Textures\\Game\\Panel_Right.tga", right);
  PanelLeft = Add(new TTexRect256(0, h - left.Height, "\\Textures\\Game\\Panel_Left.tga", false));
  PanelLeft->StateBlock = BlockAlphaTexture;
  PanelRight = Add(new TTexRect256(w - right.Width, h - right.Height,
                                   "\\Textures\\Game\\Panel_Right.tga", false));
  PanelRight->StateBlock = BlockAlphaTexture;
  PanelRightX = w - right.Width;
  PanelRightY = h - right.Height;
  PanelCenter = Add(new TTexRect());
  PanelCenter->TexIndex = SlotPanelCenter;
  PanelCenter->StateBlock = BlockAlphaTexture;
  PanelCenter->FitTexture();
  PanelCenter->SetRectPixels(left.Width, h - GamePanelBand, w - right.Width, h);
  PanelCenter->FillVertexBuffer();
}

void TW_Game::BuildLabels(const std::string& levelName) {
  const int32_t lx = PanelLeft->PixelX, ly = PanelLeft->PixelY;
  TimeLabel = Add(HudLabel("00:00:00", -3, lx + 115, ly + 7));
  ScoreLabel = Add(HudLabel("0000000", -3, lx + 108, ly + 35));
  BombsLabel = Add(HudLabel("000", -3, lx + 33, ly + 35));
  DiamondsLabel = Add(HudLabel("000", -3, lx + 33, ly + 7));
  if (Options.Width < 800) return;
  TTexLabelExParams p;
  p.Font = FontComic24;
  p.LetterSpacing = -1;
  p.Text = ThreeDigits(LevelIndex + 1) + " : " + (levelName.empty() ? std::string("?") : levelName);
  TitleLabel = Add(new TTexLabelEx(p));
  const int32_t left = PanelLeft->PicWidth, right = Options.Width - PanelRight->PicWidth;
  TitleLabel->X = PixelLeftX((left + right) / 2);
  TitleLabel->Y = PixelTopY(Options.Height - GamePanelBand + 34);
  TitleLabel->UseTransform = 1;
  TitleLabel->Scaled = 1;
  // A long name on a narrow display shrinks to stay between the panels.
  const float room = PixelsToWorld(float(std::max(16, right - left - 8)));
  float scale = 0.75f;
  if (TitleLabel->Width * scale > room) scale = room / TitleLabel->Width;
  TitleLabel->ScaleX = TitleLabel->ScaleY = scale;
}

void TW_Game::BuildControls() {
  const int32_t rx = PanelRightX, ry = PanelRightY;
  SoundControl =
      Add(new TVolumeControl(rx + 133, TVolumeControl::KindSound, ControlSteps, ry + 14));
  MusicControl =
      Add(new TVolumeControl(rx + 133, TVolumeControl::KindMusic, ControlSteps, ry + 41));
  ZoomControl = Add(new TVolumeControl(rx + 40, TVolumeControl::KindZoom, ControlSteps, ry + 14));
  SpeedControl = Add(new TVolumeControl(rx + 40, TVolumeControl::KindSpeed, ControlSteps, ry + 41));
  // A stored value outside the range gives the control its default.
  auto set = [](TVolumeControl* c, float stored, int32_t fallback) {
    const double v = std::isfinite(stored) ? double(stored) * 8 : -1;
    if (!c->SetLevel(RoundEven(v))) c->SetLevel(fallback);
  };
  set(SoundControl, GameDat.SoundVolume, 4);
  set(MusicControl, GameDat.MusicVolume, 4);
  set(ZoomControl, GameDat.Zoom, 8);
  set(SpeedControl, GameDat.Speed, 4);
}

void TW_Game::ShowLoadFailure(const std::string& reason) {
  TTexLabelExParams p;
  p.Font = FontYellowMyriad21;
  p.Text = WrapText(FontYellowMyriad21,
                    "This level could not be started.\n" + reason + "\n\nPress any key to return.",
                    0, PixelsToWorld(float(std::max(64, Options.Width - PanelMargin))));
  LoadMessage = Add(new TTexLabelEx(p));
  LoadMessage->X = PixelLeftX(Options.Width / 2);
  LoadMessage->Y = PixelTopY((Options.Height - GamePanelBand) / 2);
  SetMapFrozen(1);
}

TSpriteQuad* TW_Game::AppendSharedQuad() { return SharedQuad = Add(new TGameRect()); }

//-----------------------------------------------------------------------------
// [SECTION] Each step
//-----------------------------------------------------------------------------

void TW_Game::Step() {
  BeforeStep();
  if (Dead) return;
  TBasic* child = First;
  while (child) {
    // The map waits for the first step with a keyboard poll behind it, so
    // that it steps exactly as the level session does.
    const bool skip = child == Map && (MapFrozen || Age == 0);
    if (!skip) {
      if (child == Map) ++MapSteps;
      child->Step();
      ++child->Age;
      if (child == Map) StepClock.push_back(std::max(0.0, GameClock() - StartTime));
    }
    TBasic* next = child->Next;
    if (child->Dead) Remove(child, false);
    child = next;
  }
  if (Rewinding)
    StepRewind();
  else if (Demo && !GameOver && DemoWinStep > 0 && MapSteps > DemoWinStep + DemoGraceSteps)
    CloseScreen(*this, ScreenLevels);  // the proof did not win: the demo ends anyway
}

void TW_Game::Render() {
  if (!Visible) return;
  // The rewound moment is replayed once a drawing, however many steps
  // the rewind ran since the last one.
  if (Rewinding && RewindTarget != MapSteps) RewindTo(RewindTarget);
  for (TBasic* child = First; child; child = child->Next)
    if (child != SharedQuad) child->Render();
}

void TW_Game::BeforeStep() {
  // The rewind stops the attempt's countdown and shows its moment's clock.
  if (Countdown > 0 && !Rewinding) --Countdown;
  if (Age == 0) StartTime = GameClock();
  const double elapsed = Rewinding
                             ? StepClock[size_t(std::clamp<int64_t>(RewindTarget, 0, MapSteps))]
                             : std::max(0.0, GameClock() - StartTime);
  const int64_t seconds = int64_t(elapsed * 86400.0);
  char text[32];
  std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", int32_t(seconds / 3600 % 24),
                int32_t(seconds / 60 % 60), int32_t(seconds % 60));
  TimeLabel->SetText(text);
  if (PendingPoints > 0 && (PendingPoints < 30 || StepCounter % 16 == 0) && MapPlayer) {
    float dx = -0.15f, dy = -0.65f;
    switch (MapPlayer->Direct) {
      case DirRight: dx = 0.2f, dy = -0.65f; break;
      case DirUp: dx = -0.15f, dy = 0.7f; break;
      case DirLeft: dx = -0.3f, dy = -0.65f; break;
      case DirDown: dx = -0.15f, dy = -0.4f; break;
      default: break;
    }
    ShowMapLabel("+" + IntToText(PendingPoints), 30, FontHaettenschweiler, 30, MapPlayer->PosY + dy,
                 MapPlayer->PosX + dx);
    PendingPoints = 0;
  }
  if (GameOver == 1 && Countdown == 0 && !Rewinding) {
    SaveResult(Outcome);
    Finish(Outcome);
  }
}

void TW_Game::EndGame(int32_t outcome) {
  GameOver = 1;
  Outcome = outcome;
  EndStep = MapSteps;
  if (outcome == OutcomeWon || outcome == OutcomeLost) Countdown = EndCountdownSteps;
}

void TW_Game::Finish(int32_t outcome) {
  // A demo ends with its proof, won or not, back in the level selection.
  if (Demo) {
    GameOver = 0;
    CloseScreen(*this, ScreenLevels);
    return;
  }
  if (outcome == OutcomeWon) {
    GameOver = 0;
    ShowLevelCard();
    return;
  }
  ShowPause();
  SetMapFrozen(1);
  Menu = Add(new TMenu(false));
  // Above the menu, clear of the smoke of the blast.
  FailedPanel = Add(
      new TFailedPanel(Menu->Image->PixelX + Menu->Image->PicWidth / 2, Menu->Image->PixelY - 14));
  GameOver = 0;
  LossFinished = true;
}

void TW_Game::SaveResult(int32_t outcome) {
  // One record per attempt: after a loss the menu's way out adds none.
  if (ResultSaved || !Records || GameDat.Players.Count < 1) return;
  ResultSaved = true;
  TGameDat_PlayerRec& p = CurrentPlayerRec();
  // What the card compares with: the level's record before this result.
  if (LevelIndex >= 0 && size_t(LevelIndex) < p.Collection.Levels.size())
    BestScoreBefore = p.Collection.Levels[size_t(LevelIndex)].BestScore;
  CollectionFinishedBefore = CollectionFinished(p.Collection.Levels);
  const double elapsed = std::max(0.0, GameClock() - StartTime);
  TResultExtras extras;
  extras.NewAttempt = !AttemptRecorded;
  if (outcome == OutcomeWon) {
    const bool aided =
        RewindUsed || DemoWatched(p.Name.Get(), p.Collection.FileName.Get(), LevelIndex);
    extras.Rating = WinRating(aided, EndStep, ProofSteps);
  }
  RecordResult(p, outcome, Score, elapsed - RecordedElapsed, extras);
  AttemptRecorded = true;
  RecordedElapsed = elapsed;
  SaveStore();
}

void TW_Game::SetMapFrozen(uint8_t flag) {
  MapFrozen = flag;
  // No polls while the map stands still, so that every logged step is a
  // step of the map and the replay keeps the pauses out.
  if (Keyboard && Map && CurrentGame == this) Keyboard->Recording = flag ? 0 : 1;
}

void TW_Game::ShowPause() { PauseOverlay = Add(new TPauseRect()); }

void TW_Game::ShowObjectives() {
  if (!Map) return;
  const TLevelHeader& h = Map->LevelData.Header;
  std::string text = "Your objectives:";
  if (h.Objectives & ObjectiveDiamonds) text += "\nEat " + IntToText(h.DiamondsToEat) + " diamonds";
  if (h.Objectives & ObjectiveJawz) text += "\nDestroy " + IntToText(h.JawzToDestroy) + " jaws";
  if (h.Objectives & ObjectiveEyers) text += "\nEat " + IntToText(h.EyersToDestroy) + " eyers";
  ShowTextPanel(text, ObjectivesSteps);
}

void TW_Game::ShowTextPanel(const std::string& text, int32_t duration) {
  TextPanel = Add(new TFadeTextPanel(text, duration));
}

void TW_Game::MenuAction(int32_t button) {
  switch (button) {
    case TGameButtonMaster::Restart:
      SaveResult(OutcomeAbandoned);
      RestartRequested = 1;
      CloseScreen(*this, ScreenGame);
      break;
    case TGameButtonMaster::Continue:
      // After a loss the button is "Rewind".
      if (Menu && !Menu->Full) {
        BeginRewind(true);
        break;
      }
      if (PauseOverlay) PauseOverlay->Closing = 1;
      break;
    case TGameButtonMaster::Objectives:
      ShowObjectives();
      if (PauseOverlay) PauseOverlay->Closing = 1;
      break;
    case TGameButtonMaster::ExitToMenu:
      SaveResult(OutcomeAbandoned);
      CloseScreen(*this, ScreenLevels);
      break;
    default: break;
  }
}

//-----------------------------------------------------------------------------
// [SECTION] What the rules call
//-----------------------------------------------------------------------------

// While the attempt is replayed only the counters follow; what they show
// is brought up to date once the replay is over (ShowReplayedState).

void TW_Game::SetBombs(int32_t n) {
  if (Replaying) {
    Bombs = n;
    return;
  }
  if (n == Bombs) return;
  if (n > Bombs && Age > 0) Add(new TFishka(TFishka::RowBombs, TFishka::KindChanged));
  Bombs = n;
  BombsLabel->SetText(ThreeDigits(n));
}

void TW_Game::SetDiamondsLeft(int32_t n) {
  if (Replaying) {
    DiamondsLeft = n;
    return;
  }
  if (n == DiamondsLeft) return;
  if (n == 0)
    Add(new TFishka(TFishka::RowDiamonds, TFishka::KindExitOpen));
  else if (Age > 0)
    Add(new TFishka(TFishka::RowDiamonds, TFishka::KindChanged));
  DiamondsLeft = n;
  DiamondsLabel->SetText(ThreeDigits(std::max(n, 0)));
}

void TW_Game::AddScore(int32_t points) {
  const int32_t p = RoundEven(double(points) * double(ScoreFactor));
  if (p == 0) return;
  if (Replaying) {
    Score += p;
    return;
  }
  ScoreLabel->SetText(FixedDigits(int64_t(Score) + p, 7));
  PendingPoints += p;
  Score += p;
}

void TW_Game::ShowMapLabel(const std::string& text, int32_t delay, TIndexedTextureFont* font,
                           int32_t fade, float y, float x) {
  if (Replaying) return;
  auto* label = Add(new TMapFadeLabel(font ? font : FontYellowMyriad21, text));
  label->MapX = x + 0.5f;
  label->MapY = y + 0.5f;
  label->FadeStart = delay;
  label->FadeSteps = fade;
}

void TW_Game::BlinkRect(int32_t x, int32_t y, int32_t height, int32_t width) {
  if (Replaying) return;
  Add(new TBlinkRect(x, y, height, width));
}

void TW_Game::SetHeartHealth(float health) {
  if (Replaying) {
    ReplayHealth = health;
    return;
  }
  HeartHealth = health;
  if (Heart) Heart->SetHealth(health);
}

//-----------------------------------------------------------------------------
// [SECTION] Rewind
//-----------------------------------------------------------------------------

bool TW_Game::CanRewind() const {
  if (Demo || LoadMessage || !Map || !Map->Loaded || !Visible) return false;
  // A win stands, its countdown too.
  if (GameOver && Outcome != OutcomeLost) return false;
  return KeyLogHolds(MapSteps);
}

bool TW_Game::BeginRewind(bool latched) {
  if (Rewinding) {
    // Backspace held over a latched rewind: it runs while held from now on.
    if (!latched) RewindLatched = false;
    return true;
  }
  if (!CanRewind()) return false;
  // The menu and the pause go at once; their ends give the focus back.
  if (Menu) {
    Menu->Dead = 1;
    Menu->Visible = 0;
    Menu = nullptr;
  }
  if (PauseOverlay) {
    PauseOverlay->Closing = 0;
    PauseOverlay->Dead = 1;
    PauseOverlay->Visible = 0;
    PauseOverlay = nullptr;
  }
  // A rewound loss is no loss yet.
  if (FailedPanel) {
    FailedPanel->Dead = 1;
    FailedPanel->Visible = 0;
    FailedPanel = nullptr;
  }
  KeyFocus = this;
  MouseFocus = this;
  SetMapFrozen(1);
  Rewinding = true;
  RewindLatched = latched;
  RewindTarget = MapSteps;
  RewindCredit = 0;
  RewindLabel = Add(new TScreenCaption(latched ? "<<  REWIND\nany key plays on" : "<<  REWIND"));
  PlayClick();
  return true;
}

void TW_Game::StepRewind() {
  if (!RewindLatched && !KeysDown.test(VK_BACK)) {
    EndRewind();
    return;
  }
  const int32_t rate = std::max(1, int32_t(StepsPerSecond));
  RewindCredit += double(std::max(RewindPace * rate, RewindLeastStepsPerSecond)) / rate;
  const int64_t back = int64_t(RewindCredit);
  RewindCredit -= double(back);
  RewindTarget = std::max<int64_t>(0, RewindTarget - back);
}

void TW_Game::EndRewind() {
  if (!Rewinding) return;
  // After a loss's menu even a rewind of no step replays, so that the
  // screen knows the lost attempt again (and its menu comes back).
  if (RewindTarget != MapSteps || LossFinished) RewindTo(RewindTarget);
  Rewinding = false;
  RewindLatched = false;
  if (RewindLabel) {
    RewindLabel->Dead = 1;
    RewindLabel->Visible = 0;
    RewindLabel = nullptr;
  }
  // The clock goes on from the moment reached.
  StepClock.resize(size_t(MapSteps) + 1);
  StartTime = GameClock() - StepClock[size_t(MapSteps)];
  // A recorded loss rewound: the attempt goes on, and its end adds to it.
  ResultSaved = false;
  SetMapFrozen(0);
}

void TW_Game::RewindTo(int64_t step) {
  if (!Map || step < 0 || step > MapSteps || !KeyLogHolds(step)) return;
  const int64_t from = MapSteps;
  // The replay tells the screen everything again from the start.
  Score = 0;
  PendingPoints = 0;
  GameOver = 0;
  Countdown = 0;
  Outcome = 0;
  EndStep = 0;
  Bombs = DiamondsLeft = -1;
  ReplayHealth = 1;
  Replaying = true;
  // The screen's own work of a step comes before the map's, as in BeforeStep.
  ReplayAttempt(*this, *Map, step, [this](int64_t s) {
    MapSteps = s;
    if (Countdown > 0) --Countdown;
  });
  Replaying = false;
  MapSteps = step;
  LossFinished = false;
  if (step < from) RewindUsed = true;
  ShowReplayedState();
}

void TW_Game::ShowReplayedState() {
  ScoreLabel->SetText(FixedDigits(Score, 7));
  BombsLabel->SetText(ThreeDigits(std::max(Bombs, 0)));
  DiamondsLabel->SetText(ThreeDigits(std::max(DiamondsLeft, 0)));
  // What showed the attempt's later moments goes; the open Exit's marker
  // stays while the Exit is open.
  bool exitMarker = false;
  for (TBasic* c = First; c;) {
    TBasic* next = c->Next;
    bool drop = dynamic_cast<TBlinkRect*>(c) || dynamic_cast<TMapFadeLabel*>(c) ||
                dynamic_cast<TFadeTextPanel*>(c);
    if (auto* f = dynamic_cast<TFishka*>(c)) {
      drop = !(f->Kind == TFishka::KindExitOpen && DiamondsLeft <= 0 && !exitMarker);
      exitMarker = exitMarker || !drop;
    }
    if (drop) Remove(c, false);
    c = next;
  }
  if (DiamondsLeft <= 0 && !exitMarker)
    Add(new TFishka(TFishka::RowDiamonds, TFishka::KindExitOpen));
  if (Heart && ReplayHealth != HeartHealth) {
    HeartHealth = ReplayHealth;
    Heart->SetHealth(ReplayHealth);
  }
  if (Heart) Heart->Visible = HeartHealth > 0 ? 1 : 0;
  // The batched cells list the grid again.
  ChangedKinds.set();
}

//-----------------------------------------------------------------------------
// [SECTION] Keys and the mouse
//-----------------------------------------------------------------------------

bool TW_Game::KeyEvent(uint16_t key) {
  if (LoadMessage) {
    if (!IsAnyKey(key)) return false;
    CloseScreen(*this, ScreenLevels);
    return true;
  }
  if (Rewinding) {
    // Backspace over a latched rewind holds it; any other key plays on.
    if (key == VK_BACK) {
      RewindLatched = false;
      return true;
    }
    if (RewindLatched && IsAnyKey(key)) {
      EndRewind();
      return true;
    }
  }
  if (key == VK_BACK) {
    // A lost attempt too, during its countdown: Backspace takes it back.
    BeginRewind(false);
    return true;
  }
  if (Demo && key == VK_ESCAPE) {
    CloseScreen(*this, ScreenLevels);
    return true;
  }
  switch (key) {
    case VK_PAUSE:
    case VK_P:
      // During the end countdown the screen is about to close: no pause;
      // nor while the attempt runs back.
      if (GameOver || Rewinding) return true;
      ShowPause();
      SetMapFrozen(1);
      PlayClick();
      return true;
    case VK_ESCAPE:
      if (GameOver || Rewinding) return true;
      ShowPause();
      SetMapFrozen(1);
      Menu = Add(new TMenu(true));
      return true;
    case VK_PRIOR: SoundControl->SetLevel(SoundControl->Level + 1); return true;
    case VK_NEXT: SoundControl->SetLevel(SoundControl->Level - 1); return true;
    case VK_HOME: SpeedControl->SetLevel(SpeedControl->Level + 1); return true;
    case VK_END: SpeedControl->SetLevel(SpeedControl->Level - 1); return true;
    case VK_INSERT: ZoomControl->SetLevel(ZoomControl->Level + 1); return true;
    case VK_DELETE: ZoomControl->SetLevel(ZoomControl->Level - 1); return true;
    case VK_F1:
      // Not during the end countdown: the screen may be freed under Help.
      if (GameOver || Rewinding) return true;
      SetMapFrozen(1);
      OpenHelpOverGame(*this, [this] { SetMapFrozen(0); });
      return true;
    case VK_F2:
    case VK_N: return true;
    default: break;
  }
  return TextPanel ? TextPanel->KeyEvent(key) : false;
}

void TW_Game::MouseEvent() {
  if (!Mouse) return;
  if (LoadMessage) {
    if (Mouse->ClickedThisStep() && Mouse->LeftDown) CloseScreen(*this, ScreenLevels);
    return;
  }
  if (Rewinding && RewindLatched && Mouse->ClickedThisStep() && Mouse->LeftDown) {
    EndRewind();
    return;
  }
  if (GameOver == 1 || !Mouse->LeftDown) return;
  // A drag may leave the window: its edge stands for it.
  const float x = PixelXTable[std::clamp(Mouse->X, 0, std::max(0, Options.Width - 1))],
              y = PixelYTable[std::clamp(Mouse->Y, 0, std::max(0, Options.Height - 1))];
  for (TVolumeControl* c : {SoundControl, MusicControl, ZoomControl, SpeedControl}) c->Click(y, x);
}

//-----------------------------------------------------------------------------
// [SECTION] The cards
//-----------------------------------------------------------------------------

namespace {

// The collection a player goes on with after this one: the next in the
// list that he has not finished, else the next at all; "" when there is
// no other.
std::string NextCollectionName(const std::string& current) {
  const std::vector<std::string> names = CollectionNames();
  auto same = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  size_t at = names.size();
  for (size_t i = 0; i < names.size(); ++i)
    if (same(names[i], current)) at = i;
  std::string fallback;
  for (size_t k = 1; k <= names.size(); ++k) {
    const std::string& name = names[(at == names.size() ? k - 1 : at + k) % names.size()];
    if (same(name, current)) continue;
    if (fallback.empty()) fallback = name;
    if (!CollectionProgress(name).Finished) return name;
  }
  return fallback;
}

}  // namespace

TLevelCardFacts TW_Game::LevelCardFacts() const {
  TLevelCardFacts f;
  f.Level = ThreeDigits(LevelIndex + 1) + " : " + (ShownLevelName.empty() ? "?" : ShownLevelName);
  f.Score = Score;
  f.Elapsed = std::max(0.0, GameClock() - StartTime);
  f.Records = Records && GameDat.Players.Count > 0;
  if (!f.Records) return f;
  const TGameDat_PlayerRec& p = CurrentPlayerRec();
  f.Skill = SkillText(p.Skill);
  const std::vector<TGameDat_LevelRec>& levels = p.Collection.Levels;
  if (LevelIndex >= 0 && size_t(LevelIndex) < levels.size()) {
    const TGameDat_LevelRec& level = levels[size_t(LevelIndex)];
    f.BestScore = level.BestScore;
    f.NewBest = level.BestScore > BestScoreBefore && Score == level.BestScore;
    f.Rating = level.Rating;
  }
  std::string collection = p.Collection.FileName.Get();
  if (collection.size() > 4) collection.resize(collection.size() - 4);
  f.Collection = collection;
  f.Finished = !CollectionFinishedBefore && CollectionFinished(levels);
  f.LevelCount = int32_t(levels.size());
  f.Passed = int32_t(std::count_if(levels.begin(), levels.end(), [](const TGameDat_LevelRec& l) {
    return l.Status == LevelPassed;
  }));
  f.TotalScore = p.TotalScore;
  // The record moved on when there is a level after this one.
  f.HasNextLevel = p.CurrentLevel > LevelIndex;
  if (!f.HasNextLevel) f.NextCollection = NextCollectionName(collection);
  return f;
}

void TW_Game::ShowLevelCard() {
  SetMapFrozen(1);
  Card = Add(new TLevelCard(LevelCardFacts(), [this](TCardAction a) { CardAction(a); }));
}

void TW_Game::CardAction(TCardAction action) {
  switch (action) {
    case TCardAction::NextLevel:
      // The record already offers the next level.
      CloseScreen(*this, ScreenGame);
      break;
    case TCardAction::PlayAgain:
      if (Records && GameDat.Players.Count > 0) CurrentPlayerRec().CurrentLevel = LevelIndex;
      CloseScreen(*this, ScreenGame);
      break;
    case TCardAction::NextCollection: {
      const TLevelCardFacts facts = LevelCardFacts();
      if (!facts.NextCollection.empty()) SwitchCollection(facts.NextCollection);
      CloseScreen(*this, ScreenLevels);
      break;
    }
    case TCardAction::LevelSelection: CloseScreen(*this, ScreenLevels); break;
  }
}

void TW_Game::ShowControlsCard() {
  if (!Map || !Map->Loaded || !Records || GameDat.Players.Count < 1) return;
  if (IsFirstLesson(CurrentPlayerRec().Collection.FileName.Get(), LevelIndex))
    Add(new TControlsCard());
}
