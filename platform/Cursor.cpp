// Cursor: the system mouse pointer (ShowCursor).
#include <SDL.h>

#include "platform/Window.h"

void SetPlatformCursorVisible(bool visible) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}
