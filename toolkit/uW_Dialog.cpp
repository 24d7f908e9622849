// uW_Dialog: the dialogs.
#include "toolkit/uW_Dialog.h"

#include <utility>

#include "render/uFonts.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uTexLabels.h"
#include "render/uVisual.h"

namespace {

// Pixels from the panel's top-left corner.
constexpr int32_t MessageX = 216, MessageY = 58;
constexpr int32_t ButtonY = 100, ButtonWidth = 154, ButtonHeight = 47;
constexpr int32_t DeleteOkX = 30, DeleteCancelX = 250, OkX = 140;

}  // namespace

// [SECTION] Buttons

TButtonMaster_DelPlr::TButtonMaster_DelPlr(int32_t originX, int32_t originY)
    : TButtonMaster(originX, originY) {
  UseMenuLooks();
  CreateButton(Ok, DeleteOkX, ButtonY, ButtonWidth, ButtonHeight, SlotMenu1Button, "Ok");
  CreateButton(Cancel, DeleteCancelX, ButtonY, ButtonWidth, ButtonHeight, SlotMenu1Button,
               "Cancel");
  SetButtonActive(Cancel);
}

void TButtonMaster_DelPlr::OnClick(int32_t index) {
  auto* dialog = dynamic_cast<TW_Dialog_DeletePlayer*>(Owner);
  if (!dialog || dialog->Dead) return;
  dialog->Dead = 1;
  if (index == Ok && dialog->OnConfirm) dialog->OnConfirm();
}

TButtonMaster_Ok::TButtonMaster_Ok(int32_t originX, int32_t originY)
    : TButtonMaster(originX, originY) {
  UseMenuLooks();
  CreateButton(Ok, OkX, ButtonY, ButtonWidth, ButtonHeight, SlotMenu1Button, "Ok");
  SetButtonActive(Ok);
}

void TButtonMaster_Ok::OnClick(int32_t) {
  if (Owner) Owner->Dead = 1;
}

// [SECTION] The dialogs

TW_Dialog::TW_Dialog() {
  Panel = Add(new TTexRect256(0, 0, "\\Textures\\Dialog\\Panel.tga", true));
  Panel->StateBlock = BlockAlphaTexture;
}

TW_Dialog::~TW_Dialog() {
  if (KeyFocus == this) KeyFocus = Owner;
  if (MouseFocus == this) MouseFocus = Owner;
}

void TW_Dialog::CreateMessage(const std::string& text) {
  if (!Message) Message = Add(new TTexLabel(FontComic24, text, 0));
  Message->SetText(text);
  CentreLabelAt(*Message, Panel->PixelX + MessageX, Panel->PixelY + MessageY);
  Message->FillVertexBuffer();
}

bool TW_Dialog::KeyEvent(uint16_t key) { return Buttons ? Buttons->KeyEvent(key) : false; }

void TW_Dialog::MouseEvent() {
  if (Buttons) Buttons->MouseEvent();
}

TW_Dialog_DeletePlayer::TW_Dialog_DeletePlayer(const std::string& text,
                                               std::function<void()> onConfirm)
    : OnConfirm(std::move(onConfirm)) {
  CreateMessage(text);
  Buttons = Add(new TButtonMaster_DelPlr(Panel->PixelX, Panel->PixelY));
}

TW_Dialog_Ok::TW_Dialog_Ok(const std::string& text) {
  SetMessage(text);
  Buttons = Add(new TButtonMaster_Ok(Panel->PixelX, Panel->PixelY));
}

void TW_Dialog_Ok::SetMessage(const std::string& text) { CreateMessage(text); }
