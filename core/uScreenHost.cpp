// uScreenHost: the screens' requests to the screen root.
#include "core/uScreenHost.h"

#include "core/uBasic.h"

TScreenHost* ScreenHost = nullptr;

void CloseScreen(TBasic& screen, uint8_t next) {
  // A screen closes once: a second key or click in the same step is late.
  if (screen.Dead) return;
  screen.Dead = 1;
  if (ScreenHost) ScreenHost->RequestScreen(next);
}
