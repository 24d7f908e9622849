// uCollectionChooser: the panel of collections over the level selection.
#include "screens/uCollectionChooser.h"

#include <algorithm>
#include <cctype>

#include "config/uOptions.h"
#include "core/uInput.h"
#include "core/uScreenCodes.h"
#include "core/uScreenHost.h"
#include "platform/KeyMap.h"
#include "render/uFonts.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uV.h"
#include "render/uVisual.h"
#include "screens/uW_Menu3.h"
#include "store/uCollections.h"

namespace {

// The panel in pixels: the list picture of the new-player screen (its
// title tab says "Choose collection") with the same list geometry, the
// scroll buttons at its right, "Ok" and "Cancel" below.
constexpr int32_t PanelWidth = 404, PanelHeight = 292;
constexpr int32_t ListX = 14, ListY = 20;
constexpr TMyList::TGeometry ListGeometry{ListX, ListY, 64, 29, 84, 30, 150, 7};
constexpr int32_t Slots = 5;
constexpr int32_t NameWidth = 156, ProgressX = 160, ProgressWidth = 110;
constexpr int32_t ScrollX = ListX + 352, ScrollUpY = ListY + 58, ScrollDownY = ListY + 102;
constexpr int32_t ButtonY = 226, ButtonWidth = 153, ButtonHeight = 47, OkX = 14, CancelX = 232;

// The menus' light panels: a dark rim round a pale body, over a shade.
constexpr uint32_t PanelRim = 0xFF65798A, PanelTop = 0xFFFFFFFF, PanelBottom = 0xFFCBD0E3;
constexpr uint32_t ShadeColor = 0x90000000;

TColorRect* Rect(TMaster& owner, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top,
                 uint32_t bottom) {
  auto* r = owner.Add(new TColorRect());
  r->StateBlock = BlockTranslucentColor;
  r->SetRectPixels(x, y, w, h);
  r->SetCornerColors(top, top, bottom, bottom);
  r->FillVertexBuffer();
  return r;
}

std::string CurrentName() {
  if (GameDat.Players.Count <= 0) return "";
  std::string name = CurrentCollection().FileName.Get();
  return name.size() > 4 ? name.substr(0, name.size() - 4) : name;
}

bool Same(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string CollectionProgressText(const std::string& name) {
  const TCollectionProgress p = CollectionProgress(name);
  if (!p.Known) return "new";
  if (p.Finished) return "finished";
  return std::to_string(p.Passed) + " of " + std::to_string(p.LevelCount);
}

// [SECTION] Buttons

TChooserButtons::TChooserButtons(int32_t originX, int32_t originY)
    : TButtonMaster(originX, originY) {
  UseMenuLooks();
  CreateButton(Ok, OkX, ButtonY, ButtonWidth, ButtonHeight, SlotMenu1Button, "Ok");
  CreateButton(Cancel, CancelX, ButtonY, ButtonWidth, ButtonHeight, SlotMenu1Button, "Cancel");
  SetButtonActive(Ok);
}

void TChooserButtons::OnClick(int32_t index) {
  auto* chooser = dynamic_cast<TCollectionChooser*>(Owner);
  if (!chooser || chooser->Dead) return;
  if (index == Ok)
    chooser->Confirm();
  else
    chooser->Close();
}

// [SECTION] The panel

TCollectionChooser::TCollectionChooser() : Names(CollectionNames()) {
  const int32_t W = Options.Width, H = Options.Height;
  Left = (W - PanelWidth) / 2;
  Top = (H - PanelHeight) / 2;
  Shade = Rect(*this, 0, 0, W, H, ShadeColor, ShadeColor);
  Frame = Rect(*this, Left - 2, Top - 2, PanelWidth + 4, PanelHeight + 4, PanelRim, PanelRim);
  Inner = Rect(*this, Left, Top, PanelWidth, PanelHeight, PanelTop, PanelBottom);
  std::vector<TListLine> lines;
  for (const std::string& name : Names) lines.push_back({{name, CollectionProgressText(name)}});
  List = Add(new TMyList(
      std::move(lines),
      {TListColumn{FontComic16, 0, NameWidth}, TListColumn{FontComic16, ProgressX, ProgressWidth}},
      Slots));
  List->PlaceFrame("\\Textures\\Menu3\\Choose collection.tga", Left, Top, ListGeometry);
  const std::string current = CurrentName();
  for (size_t i = 0; i < Names.size(); ++i)
    if (Same(Names[i], current)) List->JumpTo(int32_t(i));
  ScrollButtons =
      Add(new TButtonMaster_List(List, Left, Top, ScrollX, ScrollUpY, ScrollX, ScrollDownY));
  Buttons = Add(new TChooserButtons(Left, Top));
  if (Names.empty()) {
    Buttons->SetButtonActive(TChooserButtons::Cancel);
    Buttons->SetButtonDisabled(TChooserButtons::Ok);
  }
  KeyFocus = this;
  MouseFocus = this;
}

TCollectionChooser::~TCollectionChooser() {
  if (Owner && KeyFocus == this) KeyFocus = Owner;
  if (Owner && MouseFocus == this) MouseFocus = Owner;
}

std::string TCollectionChooser::SelectedName() const {
  const int32_t i = List->Selected;
  return i >= 0 && size_t(i) < Names.size() && i < List->Count() ? Names[size_t(i)] : "";
}

void TCollectionChooser::Confirm() {
  if (Dead) return;
  const std::string name = SelectedName();
  Close();
  if (name.empty() || Same(name, CurrentName())) return;
  // The level selection under the panel shows the new collection.
  if (SwitchCollection(name) && Owner) CloseScreen(*Owner, ScreenLevels);
}

void TCollectionChooser::Close() {
  Dead = 1;
  Visible = 0;
  if (Owner && KeyFocus == this) KeyFocus = Owner;
  if (Owner && MouseFocus == this) MouseFocus = Owner;
}

bool TCollectionChooser::KeyEvent(uint16_t key) {
  if (Dead || Buttons->Busy || ScrollButtons->Busy || List->Scrolling) return false;
  if (KeysHeldExactly({VK_UP})) {
    ScrollButtons->SetButtonPressed(TButtonMaster_List::Up);
    return true;
  }
  if (KeysHeldExactly({VK_DOWN})) {
    ScrollButtons->SetButtonPressed(TButtonMaster_List::Down);
    return true;
  }
  if (Buttons->KeyEvent(key) || ScrollButtons->KeyEvent(key)) return true;
  if (KeysHeldExactly({VK_ESCAPE})) {
    Buttons->SetButtonPressed(TChooserButtons::Cancel);
    return true;
  }
  return false;
}

void TCollectionChooser::MouseEvent() {
  if (Dead || Buttons->Busy) return;
  if (List->TakeMouse() == TListMouse::Activated &&
      Buttons->Buttons[TChooserButtons::Ok].State != bsDisabled) {
    Buttons->SetButtonPressed(TChooserButtons::Ok);
    return;
  }
  if (ScrollButtons->Busy || List->Scrolling) return;
  Buttons->MouseEvent();
  ScrollButtons->MouseEvent();
}
