// uW_Menu0: the main menu.
#include "screens/uW_Menu0.h"

#include <iterator>

#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uInput.h"
#include "core/uScreenCodes.h"
#include "core/uScreenHost.h"
#include "platform/KeyMap.h"
#include "render/uFonts.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uTexLabels.h"
#include "store/uGameDat.h"
#include "store/uSound.h"

namespace {

constexpr int32_t ButtonX = 20, ButtonWidth = 227, ButtonHeight = 47;
// The game's name stands this far above the panel's top edge.
constexpr int32_t TitleAbovePanel = 34;

struct TMenu0Button {
  int32_t Y;  // pixels below the panel's top edge
  const char* Caption;
  uint8_t Screen;  // the screen it opens; ScreenNone: quit
};
// In index order.
constexpr TMenu0Button Menu0Buttons[] = {
    {26, "Start game", ScreenLevels},     {85, "Choose player", ScreenChoosePlayer},
    {143, "New player", ScreenNewPlayer}, {202, "Help", ScreenHelp},
    {260, "About", ScreenAbout},          {318, "Exit", ScreenNone},
};
static_assert(std::size(Menu0Buttons) == TButtonMaster0::Exit + 1, "one row per button");
static_assert(Menu0Buttons[TButtonMaster0::Exit].Screen == ScreenNone, "Exit opens no screen");

}  // namespace

TButtonMaster0::TButtonMaster0(int32_t originX, int32_t originY) : TButtonMaster(originX, originY) {
  UseMenuLooks();
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(Menu0Buttons)); ++i)
    CreateButton(i, ButtonX, Menu0Buttons[i].Y, ButtonWidth, ButtonHeight, SlotMenu0Button,
                 Menu0Buttons[i].Caption);
}

void TButtonMaster0::OnClick(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(std::size(Menu0Buttons))) return;
  uint8_t screen = Menu0Buttons[index].Screen;
  // Exit: the menu stays open until the program ends.
  if (screen == ScreenNone)
    QuitRequested = 1;
  else if (Owner)
    CloseScreen(*Owner, screen);
}

TW_Menu0::TW_Menu0() {
  Panel = Add(new TTexRect256(0, 0, "\\Textures\\Menu0\\Panel.tga", true));
  Panel->StateBlock = BlockAlphaTexture;
  Title = Add(new TTexLabel(FontComic24, "Wormdrift", 0));
  CentreLabelAt(*Title, Options.Width / 2, Panel->PixelY - TitleAbovePanel);
  if (SoundDepot) SoundDepot->PlayMusic(MusicMenu, 2, MusicPlayFlags);
  Buttons = Add(new TButtonMaster0(Panel->PixelX, Panel->PixelY));
  if (GameDat.Players.Count > 0) {
    Buttons->SetButtonActive(TButtonMaster0::StartGame);
  } else {
    Buttons->SetButtonDisabled(TButtonMaster0::StartGame);
    Buttons->SetButtonDisabled(TButtonMaster0::ChoosePlayer);
    Buttons->SetButtonActive(TButtonMaster0::NewPlayer);
  }
}

bool TW_Menu0::AcceptsInput() { return !Buttons->Busy; }

bool TW_Menu0::KeyEvent(uint16_t key) {
  if (!AcceptsInput()) return false;
  if (Buttons->KeyEvent(key)) return true;
  if (KeysHeldExactly({VK_ESCAPE})) {
    Buttons->SetButtonPressed(TButtonMaster0::Exit);
    return true;
  }
  return false;
}

void TW_Menu0::MouseEvent() {
  if (AcceptsInput()) Buttons->MouseEvent();
}
