// uW_Menu1: the choose-player screen.
#include "screens/uW_Menu1.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "core/uInput.h"
#include "core/uScreenCodes.h"
#include "core/uScreenHost.h"
#include "core/uUtil.h"
#include "platform/KeyMap.h"
#include "render/uFonts.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uVisual.h"
#include "store/uCollections.h"
#include "store/uGameDat.h"
#include "store/uRating.h"
#include "toolkit/uW_Dialog.h"

namespace {

// Pixels from the panel's top-left corner; list offsets below the top of
// its picture.
constexpr TMyList::TGeometry PlayerListGeometry{16, 22, 64, 29, 86, 25, 155, 7};
constexpr int32_t PlayerSlots = 5;
constexpr int32_t ProgressColumn = 140;  // the second column, from the first
constexpr int32_t NameWidth = 134, ProgressWidth = 132;
constexpr int32_t ScrollX = 367, ScrollUpY = 80, ScrollDownY = 124;

struct TMenu1Button {
  int32_t Y;
  const char* Caption;
};
constexpr int32_t ButtonX = 123, ButtonWidth = 153, ButtonHeight = 47;
constexpr TMenu1Button Menu1Buttons[] = {{242, "Continue"}, {302, "Delete"}, {360, "Cancel"}};
static_assert(std::size(Menu1Buttons) == TButtonMaster1::Cancel + 1, "one row per button");

const char* const DeleteQuestion = "Really delete the player?";

}  // namespace

TListLine PlayerLine(const TGameDat_PlayerRec& player) {
  char level[16];
  std::snprintf(level, sizeof level, "%.3d", player.CurrentLevel);
  return TListLine{
      {player.Name.Get(), std::string(level) + " / " + FormatDuration(player.TotalTime)}};
}

// [SECTION] The list

namespace {

std::vector<TListLine> PlayerLines() {
  std::vector<TListLine> lines;
  const TGameDat_PlayersRec& players = GameDat.Players;
  for (int32_t i = 0; i < players.Count && static_cast<size_t>(i) < players.Items.size(); ++i)
    lines.push_back(PlayerLine(players.Items[static_cast<size_t>(i)]));
  return lines;
}

}  // namespace

TMyList1::TMyList1(int32_t panelX, int32_t panelY)
    : TMyList(PlayerLines(),
              {TListColumn{FontComic16, 0, NameWidth},
               TListColumn{FontComic16, ProgressColumn, ProgressWidth}},
              PlayerSlots) {
  PlaceFrame("\\Textures\\Menu1\\Choose player.tga", panelX, panelY, PlayerListGeometry);
}

// [SECTION] Buttons

TButtonMaster1::TButtonMaster1(int32_t originX, int32_t originY) : TButtonMaster(originX, originY) {
  UseMenuLooks();
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(Menu1Buttons)); ++i)
    CreateButton(i, ButtonX, Menu1Buttons[i].Y, ButtonWidth, ButtonHeight, SlotMenu1Button,
                 Menu1Buttons[i].Caption);
}

void TButtonMaster1::OnClick(int32_t index) {
  auto* screen = dynamic_cast<TW_Menu1*>(Owner);
  if (!screen) return;
  switch (index) {
    case Continue:
      if (screen->PlayerList->Count() > 0) {
        GameDat.CurrentPlayer = screen->PlayerList->Selected;
        CloseScreen(*screen, ScreenLevels);
      }
      break;
    case Delete:
      if (screen->PlayerList->Count() > 0) screen->AskDelete();
      break;
    case Cancel: CloseScreen(*screen, ScreenMainMenu); break;
    default: break;
  }
}

// [SECTION] The screen

TW_Menu1::TW_Menu1() {
  Panel = Add(new TTexRect256(0, 0, "\\Textures\\Menu1\\Panel.tga", true));
  Panel->StateBlock = BlockAlphaTexture;
  PlayerList = Add(new TMyList1(Panel->PixelX, Panel->PixelY));
  Buttons = Add(new TButtonMaster1(Panel->PixelX, Panel->PixelY));
  ScrollButtons = Add(new TButtonMaster1_List(PlayerList, Panel->PixelX, Panel->PixelY, ScrollX,
                                              ScrollUpY, ScrollX, ScrollDownY));
  if (PlayerList->Count() > 0) {
    Buttons->SetButtonActive(TButtonMaster1::Continue);
  } else {
    // Reached without players only by mistake: nothing to continue or delete.
    Buttons->SetButtonDisabled(TButtonMaster1::Continue);
    Buttons->SetButtonDisabled(TButtonMaster1::Delete);
    Buttons->SetButtonActive(TButtonMaster1::Cancel);
  }
  PlayerList->SetSelected(GameDat.CurrentPlayer);
}

bool TW_Menu1::AcceptsInput() { return !Buttons->Busy && !PlayerList->Scrolling; }

bool TW_Menu1::KeyEvent(uint16_t key) {
  if (!AcceptsInput()) return false;
  if (Buttons->KeyEvent(key) || ScrollButtons->KeyEvent(key) || PlayerList->KeyEvent(key))
    return true;
  if (KeysHeldExactly({VK_ESCAPE})) {
    Buttons->SetButtonPressed(TButtonMaster1::Cancel);
    return true;
  }
  return false;
}

void TW_Menu1::MouseEvent() {
  // The list first, also while it scrolls: the second press of a double
  // click comes while the first one's scroll runs.
  if (!Buttons->Busy && PlayerList->TakeMouse() == TListMouse::Activated &&
      Buttons->Buttons[TButtonMaster1::Continue].State != bsDisabled)
    Buttons->SetButtonPressed(TButtonMaster1::Continue);
  if (!AcceptsInput()) return;
  Buttons->MouseEvent();
  ScrollButtons->MouseEvent();
}

void TW_Menu1::AskDelete() {
  Add(new TW_Dialog_DeletePlayer(DeleteQuestion, [this] { DeleteSelected(); }));
}

void TW_Menu1::DeleteSelected() {
  // His records of his other collections and the demos he watched go with
  // him.
  const int32_t i = PlayerList->Selected;
  if (i >= 0 && i < GameDat.Players.Count &&
      static_cast<size_t>(i) < GameDat.Players.Items.size()) {
    const std::string name = GameDat.Players.Items[static_cast<size_t>(i)].Name.Get();
    ForgetPlayerCollections(name);
    ForgetWatchedDemos(name);
  }
  DeletePlayer(PlayerList->Selected);
  CloseScreen(*this, GameDat.Players.Count == 0 ? ScreenMainMenu : ScreenChoosePlayer);
}
