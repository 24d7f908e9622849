// The key table: one row a key, both code sets right for the keys the game
// names, and the lookups in each direction agreeing with the rows.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <set>

#include "platform/KeyMap.h"

namespace {

TEST(KeyMapTest, EveryKeyHasOneRowAndEveryLookupFindsIt) {
  std::set<int32_t> scancodes, diks;
  for (const TKeyMapRow& row : KeyMapRows()) {
    EXPECT_TRUE(scancodes.insert(row.Scancode).second) << row.Name;
    EXPECT_TRUE(diks.insert(row.Dik).second) << row.Name;
    EXPECT_EQ(KeyRowFromScancode(row.Scancode), &row) << row.Name;
    EXPECT_EQ(KeyRowFromDik(row.Dik), &row) << row.Name;
    EXPECT_EQ(ScancodeFromDik(row.Dik), row.Scancode) << row.Name;
    // Every virtual key leads to a row of that same virtual key.
    ASSERT_NE(KeyRowFromVirtualKey(row.VirtualKey), nullptr) << row.Name;
    EXPECT_EQ(KeyRowFromVirtualKey(row.VirtualKey)->VirtualKey, row.VirtualKey);
  }
}

TEST(KeyMapTest, TheKeysTheGameNamesMapToBothCodes) {
  struct Case {
    int32_t Scancode, VirtualKey, Dik;
  };
  const Case cases[] = {
      {SDL_SCANCODE_SPACE, 32, 57},        {SDL_SCANCODE_UP, 38, 200},
      {SDL_SCANCODE_DOWN, 40, 208},        {SDL_SCANCODE_LEFT, 37, 203},
      {SDL_SCANCODE_RIGHT, 39, 205},       {SDL_SCANCODE_RETURN, 13, 28},
      {SDL_SCANCODE_KP_ENTER, 13, 156},    {SDL_SCANCODE_ESCAPE, 27, 1},
      {SDL_SCANCODE_LCTRL, 17, 29},        {SDL_SCANCODE_RCTRL, 17, 157},
      {SDL_SCANCODE_LSHIFT, 16, 42},       {SDL_SCANCODE_RSHIFT, 16, 54},
      {SDL_SCANCODE_LALT, 18, 56},         {SDL_SCANCODE_RALT, 18, 184},
      {SDL_SCANCODE_GRAVE, 192, 41},       {SDL_SCANCODE_Q, 81, 16},
      {SDL_SCANCODE_BACKSPACE, 8, 14},     {SDL_SCANCODE_TAB, 9, 15},
      {SDL_SCANCODE_MINUS, 189, 12},       {SDL_SCANCODE_EQUALS, 187, 13},
      {SDL_SCANCODE_LEFTBRACKET, 219, 26}, {SDL_SCANCODE_RIGHTBRACKET, 221, 27},
      {SDL_SCANCODE_SEMICOLON, 186, 39},   {SDL_SCANCODE_APOSTROPHE, 222, 40},
      {SDL_SCANCODE_COMMA, 188, 51},       {SDL_SCANCODE_PERIOD, 190, 52},
      {SDL_SCANCODE_SLASH, 191, 53},       {SDL_SCANCODE_BACKSLASH, 220, 43},
      {SDL_SCANCODE_KP_0, 96, 82},         {SDL_SCANCODE_KP_9, 105, 73},
      {SDL_SCANCODE_DELETE, 46, 211},      {SDL_SCANCODE_PAGEDOWN, 34, 209},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyFromScancode(c.Scancode), c.VirtualKey) << "scancode " << c.Scancode;
    EXPECT_EQ(DikFromScancode(c.Scancode), c.Dik) << "scancode " << c.Scancode;
    EXPECT_EQ(VirtualKeyFromDik(c.Dik), c.VirtualKey) << "dik " << c.Dik;
  }
}

TEST(KeyMapTest, LettersDigitsAndFunctionKeysRunInOrder) {
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_A + i), 'A' + i) << char('A' + i);
  // SDL counts 1..9, 0; the virtual keys are the characters.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_1 + i), '0' + (i + 1) % 10);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_F1 + i), 112 + i);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(DikFromScancode(SDL_SCANCODE_F1 + i), 59 + i);
}

TEST(KeyMapTest, SharedVirtualKeysLeadToTheLeftKeyAndUnknownCodesToNothing) {
  EXPECT_EQ(DikFromVirtualKey(VK_CONTROL), DIK_LCONTROL);
  EXPECT_EQ(DikFromVirtualKey(VK_SHIFT), DIK_LSHIFT);
  EXPECT_EQ(DikFromVirtualKey(VK_MENU), DIK_LMENU);
  EXPECT_EQ(DikFromVirtualKey(VK_RETURN), DIK_RETURN);
  for (int32_t bad : {-1, 0, 255, 256, 100000}) {
    EXPECT_EQ(KeyRowFromVirtualKey(bad), nullptr) << bad;
    EXPECT_EQ(KeyRowFromDik(bad), nullptr) << bad;
    EXPECT_EQ(KeyRowFromScancode(bad), nullptr) << bad;
  }
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(ScancodeFromDik(0x54), 0);  // no key has this code
}

}  // namespace
