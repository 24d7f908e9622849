// End-to-end: a new user's first players, in the real window from an empty
// player store. The main menu, "New player", a typed name, a skill picked
// with the mouse, "Ok"; the level selection with the first tutorial level
// current and "Play" active; back to the main menu; "Choose player" with the new player and the
// delete dialog answered "Cancel"; Escape ends the program; a second start still knows the player,
// continues as him and refuses his name for a new player. Screenshots stay in build/e2e/players/.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "E2EHelpers.h"

namespace {

struct TBox {
  int Left, Top, Right, Bottom;  // right and bottom exclusive
};

int Count(const TImage& shot, const TBox& box, bool (*kind)(uint32_t)) {
  int n = 0;
  for (int y = box.Top; y < box.Bottom; ++y)
    for (int x = box.Left; x < box.Right; ++x)
      if (kind(shot.Pixel(x, y))) ++n;
  return n;
}

int Channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }
// The active button caption's yellow, and the "current" status's.
bool Yellow(uint32_t rgb) {
  return Channel(rgb, 16) > 200 && Channel(rgb, 8) > 140 && Channel(rgb, 0) < 130;
}
// The list's near-white letters.
bool Light(uint32_t rgb) {
  return Channel(rgb, 16) > 210 && Channel(rgb, 8) > 210 && Channel(rgb, 0) > 210;
}

// 1024 x 768: the panels are centred.
constexpr int W = 1024, H = 768;
constexpr int Menu0X = (W - 267) / 2, Menu0Y = (H - 390) / 2;
constexpr int Menu1X = (W - 404) / 2, Menu1Y = (H - 424) / 2;
constexpr int Menu2X = (W - 628) / 2, Menu2Y = (H - 440) / 2;
constexpr int Menu3X = (W - 404) / 2, Menu3Y = (H - 470) / 2;

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// Splash to the main menu by keys (about frame 300).
const std::string ToMainMenu = "40 key Space press\n110 key Space press\n260 key Space press\n";

struct TStoredPlayer {
  int Count = -1;
  std::string Name, Collection;
  int Skill = -1, CurrentLevel = -1;
};

// The first player of a store file, read by its layout.
TStoredPlayer ReadStore(const fs::path& path) {
  TStoredPlayer p;
  const std::string b = ReadFile(path);
  if (b.size() < 1052) return p;
  std::memcpy(&p.Count, b.data() + 1048, 4);
  if (p.Count < 1 || b.size() < 1052 + 1103) return p;
  const char* q = b.data() + 1052;
  p.Name.assign(q + 1, static_cast<uint8_t>(q[0]) > 12 ? 12 : static_cast<uint8_t>(q[0]));
  p.Skill = static_cast<uint8_t>(q[29]);
  std::memcpy(&p.CurrentLevel, q + 30, 4);
  p.Collection.assign(q + 1059,
                      static_cast<uint8_t>(q[1058]) > 36 ? 36 : static_cast<uint8_t>(q[1058]));
  return p;
}

TEST(PlayersE2E, ANewPlayerHisLevelsAndHisReturn) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  const fs::path dir = MakeGameFolder("players");
  WriteFile(dir / "Options.txt",
            "Windowed             1\r\nWidth                1024\r\nHeight               768\r\n");
  // The "Hard" box, "Ok", "Choose player".
  const std::string hard = At(Menu3X + 256 + 10, Menu3Y + 151 + 10);
  const std::string ok = At(Menu3X + 14 + 76, Menu3Y + 408 + 23);
  const std::string choose = At(Menu0X + 20 + 113, Menu0Y + 85 + 23);
  ASSERT_EQ(RunGame(dir, ToMainMenu +
                             "300 screenshot menu.png\n"
                             "310 key Enter press\n"  // "New player", selected without players
                             "340 screenshot newplayer.png\n"
                             "350 key Shift down\n351 key N press\n353 key Shift up\n"
                             "355 key I press\n357 key B press\n359 key B press\n361 key I press\n"
                             "363 key T press\n"
                             "370 mouse move " +
                             hard + "\n371 mouse ldown " + hard + "\n372 mouse lup " + hard +
                             "\n"
                             "390 screenshot typed.png\n"
                             "400 mouse move " +
                             ok + "\n401 mouse ldown " + ok + "\n402 mouse lup " + ok +
                             "\n"
                             "440 screenshot levels.png\n"
                             "450 key Esc press\n"  // "Cancel": the main menu
                             "520 screenshot back.png\n"
                             "530 mouse move " +
                             choose + "\n531 mouse ldown " + choose + "\n532 mouse lup " + choose +
                             "\n"
                             "570 screenshot choose.png\n"
                             "580 key Down press\n"  // "Delete"
                             "582 key Enter press\n"
                             "610 screenshot dialog.png\n"
                             "620 key Enter press\n"  // "Cancel", preselected
                             "650 screenshot kept.png\n"
                             "660 key Esc press\n"  // "Cancel": the main menu
                             "700 key Esc press\n"  // "Exit"
                             "780 screenshot never.png\n"),
            0);
  EXPECT_FALSE(fs::exists(dir / "never.png")) << "Escape did not end the program";
  const std::string said = ReadFile(dir / "stderr.txt");
  EXPECT_EQ(said.find("rror"), std::string::npos) << said;

  TImage shot;
  // The level selection: "Play" active (yellow caption), the first row
  // selected with its status "current" in yellow.
  ASSERT_TRUE(LoadPng(dir / "levels.png", shot));
  EXPECT_GT(Count(shot, {Menu2X + 18, Menu2Y + 371, Menu2X + 123, Menu2Y + 420}, Yellow), 150);
  const int rowTop = Menu2Y + 81 + 118, textX = Menu2X + 19 + 55;
  EXPECT_GT(Count(shot, {textX + 277, rowTop, textX + 367, rowTop + 29}, Yellow), 60);
  EXPECT_GT(Count(shot, {textX, rowTop, textX + 270, rowTop + 29}, Light), 150);  // "001.  ..."
  // The player's name and the labels on their wells.
  EXPECT_GT(Count(shot, {Menu2X + 32, Menu2Y + 15, Menu2X + 360, Menu2Y + 60}, Light), 300);
  EXPECT_GT(Count(shot, {Menu2X + 384, Menu2Y + 15, Menu2X + 600, Menu2Y + 60}, Light), 300);

  // The choose-player list: the new player on the selected row, his progress
  // beside him; the dialog answered "Cancel" kept him.
  for (const char* name : {"choose.png", "kept.png"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(LoadPng(dir / name, shot));
    const int top = Menu1Y + 22 + 86, x = Menu1X + 16 + 64;
    EXPECT_GT(Count(shot, {x, top, x + 134, top + 29}, Light), 80);
    EXPECT_GT(Count(shot, {x + 140, top, x + 264, top + 29}, Light), 120);
  }
  // The typed name in its field.
  ASSERT_TRUE(LoadPng(dir / "typed.png", shot));
  EXPECT_GT(Count(shot, {Menu3X + 96, Menu3Y + 58, Menu3X + 308, Menu3Y + 88}, Light), 100);

  // In the store: the name, the tutorial, the skill picked, level 0.
  TStoredPlayer p = ReadStore(dir / "SavedData" / "Game.dat");
  EXPECT_EQ(p.Count, 1);
  EXPECT_EQ(p.Name, "Nibbit");
  EXPECT_EQ(p.Collection, "Tutorial.cln");
  EXPECT_EQ(p.Skill, 2);
  EXPECT_EQ(p.CurrentLevel, 0);

  // Started again: "Start game" is there and "Choose player" lists him.
  ASSERT_EQ(RunGame(dir, ToMainMenu +
                             "300 screenshot again.png\n"
                             "310 mouse move " +
                             choose + "\n311 mouse ldown " + choose + "\n312 mouse lup " + choose +
                             "\n"
                             "350 screenshot choose2.png\n"
                             "360 key Enter press\n"  // "Continue"
                             "400 screenshot levels2.png\n"
                             "410 key Esc press\n"  // the main menu, "Start game" selected
                             "440 key Down press\n450 key Down press\n460 key Enter press\n"
                             "490 key Shift down\n491 key N press\n493 key Shift up\n"
                             "495 key I press\n497 key B press\n499 key B press\n501 key I press\n"
                             "503 key T press\n"
                             "510 key Enter press\n"  // "Ok": the name is taken
                             "540 screenshot taken.png\n"
                             "550 key Q press\n"
                             "620 screenshot never2.png\n"),
            0);
  EXPECT_FALSE(fs::exists(dir / "never2.png"));
  ASSERT_TRUE(LoadPng(dir / "again.png", shot));
  EXPECT_GT(Count(shot, {Menu0X + 20, Menu0Y + 26, Menu0X + 247, Menu0Y + 73}, Yellow), 300);
  ASSERT_TRUE(LoadPng(dir / "choose2.png", shot));
  const int top = Menu1Y + 22 + 86, x = Menu1X + 16 + 64;
  EXPECT_GT(Count(shot, {x, top, x + 134, top + 29}, Light), 80);
  ASSERT_TRUE(LoadPng(dir / "levels2.png", shot));
  EXPECT_GT(Count(shot, {textX + 277, rowTop, textX + 367, rowTop + 29}, Yellow), 60);
  // The same name again: the message dialog over the screen, nobody added.
  ASSERT_TRUE(LoadPng(dir / "taken.png", shot));
  const int dialogX = (W - 434) / 2, dialogY = (H - 170) / 2;
  EXPECT_GT(Count(shot, {dialogX + 140, dialogY + 100, dialogX + 294, dialogY + 147}, Yellow), 100);
  p = ReadStore(dir / "SavedData" / "Game.dat");
  EXPECT_EQ(p.Count, 1);
  EXPECT_EQ(p.Name, "Nibbit");
}

}  // namespace
