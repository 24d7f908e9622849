// uGroup: the screen root.
#include "frame/uGroup.h"

#include <iterator>
#include <numbers>

#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uScreenCodes.h"
#include "core/uT.h"
#include "frame/D3DApp.h"
#include "render/uITF.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "render/uVec.h"
#include "screens/uW_About.h"
#include "screens/uW_Game.h"
#include "screens/uW_Help.h"
#include "screens/uW_Menu0.h"
#include "screens/uW_Menu1.h"
#include "screens/uW_Menu2.h"
#include "screens/uW_Menu3.h"
#include "screens/uW_Tarvik.h"
#include "store/uGameDat.h"
#include "store/uSound.h"
#include "toolkit/uW_Menu.h"

TGroup* Root = nullptr;

namespace {

struct TFontRow {
  TIndexedTextureFont** Global;
  const char* Path;
};

// The fonts in the order the root creates them.
const TFontRow FontRows[] = {
    {&FontBWComic16, "\\Fonts\\BWComic16.itf"},
    {&FontComic16, "\\Fonts\\Comic16.itf"},
    {&FontComic24, "\\Fonts\\Comic24.itf"},
    {&FontYellowMyriad21, "\\Fonts\\YellowMyriad21.itf"},
    {&FontHaettenschweiler, "\\Fonts\\Haettenschweiler.itf"},
    {&FontMenu0, "\\Fonts\\MenuFont0_0.itf"},
    {&FontMenu1, "\\Fonts\\MenuFont0_1.itf"},
    {&FontMenu2, "\\Fonts\\MenuFont0_2.itf"},
    {&FontGameMenu0, "\\Fonts\\GameMenuFont_0.itf"},
    {&FontGameMenu1, "\\Fonts\\GameMenuFont_1.itf"},
    {&FontGameMenu2, "\\Fonts\\GameMenuFont_2.itf"},
};
static_assert(std::size(FontRows) == 11, "the root loads eleven fonts");

template <typename T>
TBasic* Make() {
  return new T();
}

// Every screen by its code, in code order.
constexpr TScreenRow ScreenRows[] = {
    {ScreenSplash, TexGroupSplash, Make<TW_Tarvik>},
    {ScreenAbout, TexGroupSplash, Make<TW_About>},
    {ScreenHelp, TexGroupGame, Make<TW_Help>},
    {ScreenMainMenu, TexGroupMenus, Make<TW_Menu0>},
    {ScreenChoosePlayer, TexGroupMenus, Make<TW_Menu1>},
    {ScreenLevels, TexGroupMenus, Make<TW_Menu2>},
    {ScreenNewPlayer, TexGroupMenus, Make<TW_Menu3>},
    {ScreenGame, TexGroupGame, Make<TW_Game>},
};

constexpr bool ScreenRowsMatchCodes() {
  for (size_t i = 0; i < std::size(ScreenRows); ++i) {
    const TScreenRow& row = ScreenRows[i];
    if (row.Code != i + 1 || row.Group != GroupOfScreen(row.Code) || !row.Create) return false;
  }
  return true;
}
static_assert(std::size(ScreenRows) == ScreenGame, "one row for every screen code");
static_assert(ScreenRowsMatchCodes(), "rows in code order, each in its code's texture group");

// Every screen but the game's runs at this rate.
constexpr int32_t MenuStepsPerSecond = 60;

}  // namespace

const TScreenRow* FindScreenRow(uint8_t code) {
  if (code < 1 || code > std::size(ScreenRows)) return nullptr;
  return &ScreenRows[code - 1];
}

TGroup::TGroup(TPlatformWindow* window) {
  Root = this;
  ScreenHost = this;
  for (const TFontRow& f : FontRows) *f.Global = Add(new TIndexedTextureFont(ProgramDir + f.Path));
  TexArr = Add(new TTexArr(TexGroupNone));
  TexArr->RestoreDeviceObjects();
  StateBlockDepot = Add(new TStateBlockDepot());
  StateBlockDepot->RestoreDeviceObjects();
  LoadStore();
  // After the store: the depot takes its volumes from the current player.
  SoundDepot = new TSoundDepot(window);
  SampleRequests = SoundDepot;
  if (ShowStatistics) CreateStatsLabel();
  Restored = 0;
  if (D3DDevice) CheckD3D(D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0));
  RequestedScreen = Options.SeparateLevel ? ScreenGame : ScreenSplash;
}

TGroup::~TGroup() {
  SaveStore();
  FreeStore();
  // The children go first (TMaster's part of the destruction), the depot last.
  FreeChildren();
  for (const TFontRow& f : FontRows) *f.Global = nullptr;
  delete SoundDepot;
  SoundDepot = nullptr;
  if (Root == this) Root = nullptr;
  if (ScreenHost == this) ScreenHost = nullptr;
}

bool TGroup::KeyEvent(uint16_t key) { return KeyFocus ? KeyFocus->KeyEvent(key) : false; }

int32_t TGroup::CreateLights() {
  if (!D3DDevice) return 0;
  const D3DLIGHT8 light = MakeDirectionalLight(D3DVECTOR{0, 0, 1}, 1, 1, 1, 0);
  return D3DDevice->SetLight(0, &light);
}

int32_t TGroup::RestoreDeviceObjects() {
  LogLine("TGroup.RestoreDeviceObjects: ----->>start");
  if (CreateLights() < 0)
    LogLine("TGroup.RestoreDeviceObjects: CreateLights failed");
  else
    LogLine("TGroup.RestoreDeviceObjects: CreateLights succeeded");
  SetDefaultStates();
  int32_t result = 0;
  TBasic* node = this;
  while (NextInTree(node)) {
    result = node->RestoreDeviceObjects();
    if (result < 0)
      LogLine("TGroup.RestoreDeviceObjects: " + node->ClassName() + ".RestoreDeviceObjects failed");
  }
  Restored = 1;
  LogLine("TGroup.RestoreDeviceObjects: <<-----end");
  return result;
}

void TGroup::InvalidateDeviceObjects() {
  if (!Restored) return;
  TBasic* node = this;
  while (NextInTree(node)) node->InvalidateDeviceObjects();
  Restored = 0;
}

void TGroup::BeforeStep() {
  if (RequestedScreen != ScreenNone) SwitchScreen(RequestedScreen);
  if (SoundDepot) {
    SoundDepot->Age += 1;
    SoundDepot->Step();
  }
}

void TGroup::Render() {
  SetCamera();
  TMaster::Render();
}

void TGroup::SwitchScreen(uint8_t code) {
  const TScreenRow* row = FindScreenRow(code);
  if (!row) return;
  if (row->Group != CurrentGroup) {
    ChangeGroup(CurrentGroup, row->Group);
    CurrentGroup = row->Group;
  }
  AddScreen(row->Create(), code);
  RequestedScreen = ScreenNone;
}

void TGroup::ChangeGroup(uint8_t oldGroup, uint8_t newGroup) {
  if (oldGroup == TexGroupMenus && MenuBackground) {
    Remove(MenuBackground, false);
    MenuBackground = nullptr;
  }
  if (TexArr) {
    TexArr->Group = newGroup;
    TexArr->InvalidateDeviceObjects();
    TexArr->RestoreDeviceObjects();
  }
  // Added before the screen, so drawn behind it.
  if (newGroup == TexGroupMenus) MenuBackground = Add(new TMenuBackGround());
}

void TGroup::AddScreen(TBasic* screen, uint8_t code) {
  AddScreenOver(screen);
  if (code != ScreenGame) SetStepRate(MenuStepsPerSecond);
}

void TGroup::AddScreenOver(TBasic* screen) {
  Add(screen);
  if (StatsLabel) MoveToEnd(StatsLabel);
}

void TGroup::RestartTimers() {
  if (App) App->RestartTimers();
}

void TGroup::SetCamera() {
  if (!D3DDevice) return;
  D3DMATRIX projection{}, view{};
  MatPerspectiveFovLH(projection, std::numbers::pi_v<float> / 2, WorldHeight / WorldWidth, 0, 1000);
  MatLookAtLH(view, D3DVECTOR{0, 0, -1}, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 100, 0});
  D3DDevice->SetTransform(D3DTS_PROJECTION, &projection);
  D3DDevice->SetTransform(D3DTS_VIEW, &view);
}

void TGroup::CreateStatsLabel() {
  StatsLabel = Add(new TTexLabel(FontBWComic16, "", -3));
  StatsLabel->StateBlock = BlockFadingTexture;
  StatsLabel->SetColor(WithAlpha(0xFFFFFF, 1));
  StatsLabel->SetTop(StatsLabel->Height + WorldBottom);
  StatsLabel->FillVertexBuffer();
}

void TGroup::HideStatsLabel() {
  if (StatsLabel) StatsLabel->Visible = 0;
}

void TGroup::SetStatisticsText(const std::string& text) {
  ++StatisticsUpdates;
  if (!StatsLabel) return;
  StatsLabel->SetText(text);
  StatsLabel->Visible = 1;
}
