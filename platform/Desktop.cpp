// Desktop: see the header.
#include "platform/Desktop.h"

#include <cstring>

TDesktop Desktop;

void ReadDesktopKeyboard(uint8_t state[256]) {
  if (Desktop.KeyboardState)
    Desktop.KeyboardState(state);
  else
    std::memset(state, 0, 256);
}

void SetDesktopCursorVisible(bool visible) {
  if (Desktop.CursorVisible) Desktop.CursorVisible(visible);
}
