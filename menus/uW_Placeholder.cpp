// uW_Placeholder: the stand-in screen.
#include "menus/uW_Placeholder.h"

#include "config/uOptions.h"
#include "core/uGroup.h"
#include "core/uInput.h"
#include "core/uScreenCodes.h"
#include "render/uFonts.h"
#include "render/uStateBlocks.h"
#include "render/uTexLabels.h"

TW_Placeholder::TW_Placeholder(const std::string& standsFor) : StandsFor(standsFor) {
  Background = Add(new TColorRect());
  Background->StateBlock = BlockVertexColor;
  Background->SetRectPixels(0, 0, Options.Width, Options.Height);
  Background->SetCornerColors(0xFFFFFFFF, 0xFFCBD0E3, 0xFFFFFFFF, 0xFFCBD0E3);
  Background->FillVertexBuffer();
  Title = Add(new TTexLabel(FontComic24, standsFor, 0));
  Title->StateBlock = BlockAlphaTexture;
  CentreLabelAt(*Title, Options.Width / 2, Options.Height / 2 - 20);
  Hint = Add(new TTexLabel(FontBWComic16, "This screen is not built yet. Press any key to return to the menu.", -2));
  Hint->StateBlock = BlockAlphaTexture;
  CentreLabelAt(*Hint, Options.Width / 2, Options.Height / 2 + 20);
  OpenPage(*this);
}

bool TW_Placeholder::KeyEvent(uint16_t key) {
  if (!IsAnyKey(key)) return false;
  CloseScreen(*this, ScreenMainMenu);
  return true;
}

void TW_Placeholder::MouseEvent() {
  if (Clicks.WentDown()) CloseScreen(*this, ScreenMainMenu);
}
