// uBasic: the node's defaults and the focus pointers.
#include "core/uBasic.h"

#include "core/uT.h"

TBasic* KeyFocus = nullptr;
TBasic* MouseFocus = nullptr;

TBasic::TBasic() = default;

// Cleared last of all: a child freed by this node's container may have
// handed the focus back to this very node on its way out.
TBasic::~TBasic() {
  if (KeyFocus == this) KeyFocus = nullptr;
  if (MouseFocus == this) MouseFocus = nullptr;
}

bool TBasic::KeyEvent(uint16_t) { return false; }

void TBasic::MouseEvent() { ShowMessageBox("\"MouseEvent\" command handler not supported"); }

int32_t TBasic::RestoreDeviceObjects() { return 0; }
void TBasic::InvalidateDeviceObjects() {}
void TBasic::Step() {}
void TBasic::PrepareRender() {}
void TBasic::Render() {}
std::string TBasic::ClassName() const { return "TBasic"; }
void TBasic::BeforeDestruction() {}

void TBasic::operator delete(TBasic* node, std::destroying_delete_t) {
  if (!node) return;
  void* whole = dynamic_cast<void*>(node);
  node->BeforeDestruction();
  node->~TBasic();
  ::operator delete(whole);
}

void FreeNode(TBasic* node) { delete node; }
