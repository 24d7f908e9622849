// uW_Menu3: the new-player screen.
#include "screens/uW_Menu3.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "core/uInput.h"
#include "core/uScreenCodes.h"
#include "core/uScreenHost.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uLevels.h"
#include "platform/KeyMap.h"
#include "render/uFonts.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uTexLabels.h"
#include "render/uV.h"
#include "render/uVisual.h"
#include "store/uCollections.h"
#include "store/uGameDat.h"
#include "store/uRating.h"
#include "toolkit/uTextInput.h"
#include "toolkit/uW_Dialog.h"

namespace {

// The collection a new player starts with unless he picks another.
const char* const TutorialCollection = "Tutorial";
const char* const CollectionExtension = ".cln";

constexpr int32_t NameMaxLength = GameDatNameLength;  // as the store holds it
constexpr int32_t NameX = 96, NameY = 58, NameWidth = 212, NameHeight = 30;

constexpr TMyList::TGeometry CollectionListGeometry{14, 198, 64, 29, 84, 30, 150, 7};
constexpr int32_t CollectionSlots = 5;
constexpr int32_t CollectionWidth = 270;
constexpr int32_t ScrollX = 366, ScrollUpY = 256, ScrollDownY = 300;

constexpr int32_t ButtonY = 408, ButtonWidth = 153, ButtonHeight = 47;
constexpr int32_t OkX = 14, CancelX = 232;

// The skill boxes (21 x 21, edges included) and where the marker sits.
struct TSkillBox {
  int32_t Left, Top;  // the box
  int32_t MarkerX;
};
constexpr int32_t SkillBoxSize = 21, MarkerY = 155;
constexpr TSkillBox SkillBoxes[] = {{77, 151, 80}, {155, 151, 159}, {256, 151, 261}};

const char* const NameTaken = "Player already exists";
const char* const NoCollection = "No level collection found";
const char* const NoName = "Please type a name first";

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<TListLine> CollectionLines(const std::vector<std::string>& names) {
  std::vector<TListLine> lines;
  for (const std::string& name : names) lines.push_back(TListLine{{name}});
  return lines;
}

}  // namespace

std::vector<std::string> CollectionNames() {
  std::vector<std::string> names;
  const size_t ext = std::string(CollectionExtension).size();
  for (const std::string& file : ListFiles(ProgramDir + "\\Collections", "*.cln", false))
    // Only names a player can be made for (AddPlayer's rule).
    if (file.size() > ext && IsPlainFileName(file))
      names.push_back(file.substr(0, file.size() - ext));
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const bool ta = Lower(a) == Lower(TutorialCollection),
               tb = Lower(b) == Lower(TutorialCollection);
    if (ta != tb) return ta;
    const std::string la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

// [SECTION] The list

TMyList3::TMyList3(int32_t panelX, int32_t panelY) : TMyList3(panelX, panelY, CollectionNames()) {}

TMyList3::TMyList3(int32_t panelX, int32_t panelY, std::vector<std::string> names)
    : TMyList(CollectionLines(names), {TListColumn{FontComic16, 0, CollectionWidth}},
              CollectionSlots),
      Names(std::move(names)) {
  PlaceFrame("\\Textures\\Menu3\\Choose collection.tga", panelX, panelY, CollectionListGeometry);
}

std::string TMyList3::SelectedName() const {
  if (Selected < 0 || Selected >= Count()) return "";
  return static_cast<size_t>(Selected) < Names.size() ? Names[static_cast<size_t>(Selected)] : "";
}

// [SECTION] Buttons

TButtonMaster3::TButtonMaster3(int32_t originX, int32_t originY) : TButtonMaster(originX, originY) {
  UseMenuLooks();
  CreateButton(Ok, OkX, ButtonY, ButtonWidth, ButtonHeight, SlotMenu1Button, "Ok");
  CreateButton(Cancel, CancelX, ButtonY, ButtonWidth, ButtonHeight, SlotMenu1Button, "Cancel");
}

void TButtonMaster3::OnClick(int32_t index) {
  auto* screen = dynamic_cast<TW_Menu3*>(Owner);
  if (!screen) return;
  if (index == Ok) screen->Confirm();
  if (index == Cancel) CloseScreen(*screen, ScreenMainMenu);
}

// [SECTION] The screen

TW_Menu3::TW_Menu3() {
  Panel = Add(new TTexRect256(0, 0, "\\Textures\\Menu3\\Panel.tga", true));
  Panel->StateBlock = BlockAlphaTexture;
  const int32_t px = Panel->PixelX, py = Panel->PixelY;

  Cursor = Add(new TTexRect());
  Cursor->TexIndex = SlotTextInputCursor;
  Cursor->StateBlock = BlockAlphaTexture;
  Cursor->SetFromTexture(0, 0, false);
  Cursor->SetCenteredVertices();
  Cursor->UseTransform = 1;
  Cursor->FillVertexBuffer();
  NameLabel = Add(new TTexLabel(FontComic16, "", -2));

  TTextInputParams params;
  params.X = 0.5f;
  params.Y = 0.5f;
  params.Width = PixelsToWorld(static_cast<float>(NameWidth));
  params.Height = PixelsToWorld(static_cast<float>(NameHeight));
  params.MaxLength = NameMaxLength;
  params.CursorNode = Cursor;
  params.Label = NameLabel;
  NameInput = Add(new TTextInput(params));
  NameInput->Left = PixelLeftX(px + NameX);
  NameInput->Top = PixelTopY(py + NameY);
  // The screen sounds every key itself.
  NameInput->TypingSound = 0;
  NameInput->Layout();

  CollectionList = Add(new TMyList3(px, py));
  Buttons = Add(new TButtonMaster3(px, py));
  Buttons->SetButtonActive(TButtonMaster3::Ok);
  ScrollButtons = Add(
      new TButtonMaster3_List(CollectionList, px, py, ScrollX, ScrollUpY, ScrollX, ScrollDownY));
  SkillMarker = Add(new TTexRect());
  SkillMarker->TexIndex = SlotPimpa;
  SkillMarker->StateBlock = BlockAlphaTexture;
  SetSkill(1);
}

bool TW_Menu3::AcceptsInput() { return !Buttons->Busy && !CollectionList->Scrolling; }

bool TW_Menu3::KeyEvent(uint16_t key) {
  if (!AcceptsInput()) return false;
  PlayTypingSound();
  if (ScrollButtons->KeyEvent(key) || NameInput->KeyEvent(key) || Buttons->KeyEvent(key))
    return true;
  if (KeysHeldExactly({VK_ESCAPE})) {
    Buttons->SetButtonPressed(TButtonMaster3::Cancel);
    return true;
  }
  return false;
}

void TW_Menu3::MouseEvent() {
  // The collections take clicks, the wheel and a double click (as "Ok").
  if (!Buttons->Busy && CollectionList->TakeMouse() == TListMouse::Activated)
    Buttons->SetButtonPressed(TButtonMaster3::Ok);
  if (!AcceptsInput() || !Mouse) return;
  Buttons->MouseEvent();
  ScrollButtons->MouseEvent();
  if (!Mouse->LeftDown) return;
  for (int32_t s = 0; s < static_cast<int32_t>(std::size(SkillBoxes)); ++s) {
    const int32_t left = Panel->PixelX + SkillBoxes[s].Left,
                  top = Panel->PixelY + SkillBoxes[s].Top;
    if (Mouse->X >= left && Mouse->X <= left + SkillBoxSize && Mouse->Y >= top &&
        Mouse->Y <= top + SkillBoxSize)
      SetSkill(s);
  }
}

void TW_Menu3::SetSkill(int32_t skill) {
  int32_t x = 0;
  if (skill >= 0 && skill < static_cast<int32_t>(std::size(SkillBoxes)))
    x = Panel->PixelX + SkillBoxes[skill].MarkerX;
  else
    ReportError("TW_Menu3.SetSkill : Strange skill value");
  Skill = static_cast<uint8_t>(skill);
  SkillMarker->SetFromTexture(x, Panel->PixelY + MarkerY, false);
  SkillMarker->FillVertexBuffer();
}

void TW_Menu3::Confirm() {
  const std::string name = NameInput->GetText();
  const std::string collection = CollectionList->SelectedName();
  if (collection.empty()) {
    Add(new TW_Dialog_Ok(NoCollection));
    return;
  }
  // A name of nothing (or of spaces) would show as nothing, or as "?".
  if (name.find_first_not_of(' ') == std::string::npos) {
    Add(new TW_Dialog_Ok(NoName));
    return;
  }
  if (!NameIsFree(name)) {
    Add(new TW_Dialog_Ok(NameTaken));
    return;
  }
  // A new player of an old name starts without the old one's collections.
  ForgetPlayerCollections(name.substr(0, GameDatNameLength));
  if (!AddPlayer(name, collection)) return;
  // A new player has watched no demo, whoever had his name before.
  ForgetWatchedDemos(name);
  GameDat.CurrentPlayer = GameDat.Players.Count - 1;
  CurrentPlayerRec().Skill = Skill;
  // The new player's skill and his being current are kept at once too.
  SaveStore();
  CloseScreen(*this, ScreenLevels);
}
