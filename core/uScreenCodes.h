// uScreenCodes: the codes by which a screen asks the root for the next one
// (RequestedScreen), and the texture group each belongs to. The root's
// table of screens (code, group, constructor) is keyed by these.
// Depends on nothing.
#pragma once

#include <cstdint>

enum TScreenCode : uint8_t {
  ScreenNone = 0,  // nothing requested
  ScreenSplash = 1,
  ScreenAbout = 2,
  ScreenHelp = 3,
  ScreenMainMenu = 4,
  ScreenChoosePlayer = 5,
  ScreenLevels = 6,
  ScreenNewPlayer = 7,
  ScreenGame = 8,
};

// Texture groups of the table (uTex): which set of slots it holds.
constexpr uint8_t TexGroupNone = 0;    // nothing loaded
constexpr uint8_t TexGroupSplash = 1;  // splash and About (nothing in the table)
constexpr uint8_t TexGroupMenus = 2;   // the menu screens
constexpr uint8_t TexGroupGame = 3;    // the game and Help

constexpr uint8_t GroupOfScreen(uint8_t code) {
  switch (code) {
    case ScreenSplash:
    case ScreenAbout: return TexGroupSplash;
    case ScreenMainMenu:
    case ScreenChoosePlayer:
    case ScreenLevels:
    case ScreenNewPlayer: return TexGroupMenus;
    case ScreenHelp:
    case ScreenGame: return TexGroupGame;
    default: return TexGroupNone;
  }
}
