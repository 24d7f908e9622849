// The game's frame on the null device with a program folder that holds the
// shipped fonts, pictures and credits, so that the screen root opens real
// screens. Steps are driven by hand, each the per-step keyboard's poll, one
// Root->Step() and StepCounter + 1, as the frame's loop does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TempProgramDir.h"
#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uInput.h"
#include "frame/uApp.h"
#include "frame/uGroup.h"
#include "game/uGameObjects.h"
#include "game/uMapWin.h"
#include "platform/Events.h"
#include "platform/Graphics.h"
#include "render/uV.h"
#include "screens/uW_Game.h"
#include "screens/uW_Tarvik.h"
#include "store/uCollections.h"
#include "store/uGameDat.h"
#include "toolkit/uW_Menu.h"

// Every global the frame, its screens and the game they open write, back to
// its start value: each test starts as a fresh program does.
inline void ResetAllGlobals() {
  ResetFrameGlobals();
  ResetPlatformEvents();
  ResetViewGlobals();
  ResetMapView();
  ResetWorld();
  ResetStore();
  ResetCollectionRecords();
  ResetPublisherSettings();
  ResetSkillFactors();
  Options = TOptionsRec{};
  StartWindowed = 1;
}

class FrameFixture : public ::testing::Test {
 protected:
  // Width and height of the back buffer for this test.
  void StartGame(int32_t width = 1024, int32_t height = 768) {
    namespace fs = std::filesystem;
    SelectGraphicsBackEnd(TGraphicsBackEnd::Null);
    Temp = std::make_unique<TTempProgramDir>("wd-menus");
    const fs::path dir = Temp->Path(), game(WD_GAME_DIR);
    fs::create_directory_symlink(game / "Fonts", dir / "Fonts");
    fs::create_symlink(game / "Credits.txt", dir / "Credits.txt");
    // The first start converts the shipped JPEG pictures in place: those
    // are copies, everything else is linked.
    fs::create_directories(dir / "Textures" / "Tarvik");
    for (const auto& e : fs::directory_iterator(game / "Textures")) {
      const std::string name = e.path().filename().string();
      if (name == "Tarvik") continue;
      if (e.is_directory())
        fs::create_directory_symlink(e.path(), dir / "Textures" / name);
      else
        fs::copy_file(e.path(), dir / "Textures" / name);
    }
    for (const auto& e : fs::directory_iterator(game / "Textures" / "Tarvik")) {
      const fs::path to = dir / "Textures" / "Tarvik" / e.path().filename();
      if (e.path().extension() == ".jpg")
        fs::copy_file(e.path(), to);
      else
        fs::create_symlink(e.path(), to);
    }
    ResetAllGlobals();
    Options.Width = width, Options.Height = height;
    Options.HalfWidth = width / 2, Options.HalfHeight = height / 2;
    InitPixelTables(width, height);
    App = std::make_unique<TMyApp>();
    ASSERT_EQ(App->Create_(), 0);
    ASSERT_NE(Root, nullptr);
  }
  void TearDown() override {
    if (App) App->WindowProc(TMsg{WM_CLOSE, 0, 0});
    App.reset();
    ResetAllGlobals();
    Temp.reset();
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      PollKeyboard();
      Root->Step();
      ++StepCounter;
    }
  }
  // The screen shown now (the last screen child of the root), or none.
  TW_Win* Screen() const {
    TW_Win* found = nullptr;
    for (TBasic* n = Root->First; n; n = n->Next)
      if (auto* w = dynamic_cast<TW_Win*>(n)) found = w;
    return found;
  }
  // Opens a screen the way a closing screen asks for it.
  void Open(uint8_t code) {
    if (TW_Win* s = Screen())
      CloseScreen(*s, code);
    else
      Root->RequestedScreen = code;
    Step(2);
  }
  void Press(uint16_t vk) {
    App->WindowProc(TMsg{WM_KEYDOWN, vk, 0});
    App->WindowProc(TMsg{WM_KEYUP, vk, 0});
  }

  std::unique_ptr<TMyApp> App;
  std::unique_ptr<TTempProgramDir> Temp;
};
