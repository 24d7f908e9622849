// The button group on its own (no device, no textures): selection by keys
// and mouse, the press and its timing, and the consistency messages.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <vector>

#include "TempProgramDir.h"
#include "core/uFrame.h"
#include "core/uInput.h"
#include "core/uT.h"
#include "platform/Files.h"
#include "platform/KeyMap.h"
#include "render/uVisual.h"
#include "toolkit/uButtons.h"

namespace {

class TProbeGroup : public TButtonMaster {
 public:
  using TButtonMaster::TButtonMaster;
  std::vector<int32_t> Clicks;
  void OnClick(int32_t index) override { Clicks.push_back(index); }
  void PlayPressSound(int32_t) override {}
};

struct TButtonSpec {
  int32_t X, Y;
  bool Disabled = false;
};
constexpr int32_t W = 100, H = 40;

class ButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Temp = std::make_unique<TTempProgramDir>("wd-buttons");
    Mouse = new TMyMouse;
    Mouse->ClickStep = Mouse->MoveStep = -1000;
    ResetFrameGlobals();
    StepCounter = 5000;
  }
  void TearDown() override {
    delete Mouse;
    Mouse = nullptr;
    ResetFrameGlobals();
    Temp.reset();
  }
  std::unique_ptr<TProbeGroup> Make(const std::vector<TButtonSpec>& specs, int32_t selected) {
    auto g = std::make_unique<TProbeGroup>(10, 20);
    g->PressSteps = 8;
    g->ReleaseAt = 4;
    for (size_t i = 0; i < specs.size(); ++i)
      g->CreateButton(static_cast<int32_t>(i), specs[i].X, specs[i].Y, W, H, 400, "");
    for (size_t i = 0; i < specs.size(); ++i)
      if (specs[i].Disabled) g->SetButtonDisabled(static_cast<int32_t>(i));
    if (selected >= 0) g->SetButtonActive(selected);
    return g;
  }
  static bool Keys(TButtonMaster& g, std::initializer_list<uint16_t> keys) {
    KeysDown.reset();
    for (uint16_t k : keys) KeysDown.set(k);
    const bool handled = g.KeyEvent(*keys.begin());
    KeysDown.reset();
    return handled;
  }
  // Pixel positions relative to the group's origin (10, 20).
  static bool Click(TButtonMaster& g, int32_t x, int32_t y) {
    Mouse->X = x + 10, Mouse->Y = y + 20;
    Mouse->LeftDown = 1;
    Mouse->ClickStep = static_cast<int32_t>(StepCounter);
    g.MouseEvent();
    Mouse->LeftDown = 0;
    Mouse->ClickStep = -1000;
    return true;
  }
  static bool Hover(TButtonMaster& g, int32_t x, int32_t y) {
    Mouse->SetPosition(x + 10, y + 20);
    g.MouseEvent();
    Mouse->MoveStep = -1000;
    return true;
  }
  std::string Log() const {
    std::ifstream in(ResolvePath(ErrorLogPath()));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::unique_ptr<TTempProgramDir> Temp;
};

const std::vector<TButtonSpec> Column = {{0, 0}, {0, 60}, {0, 120}};
const std::vector<TButtonSpec> ColumnMiddleOff = {{0, 0}, {0, 60, true}, {0, 120}};

struct TCase {
  const char* Name;
  std::vector<TButtonSpec> Layout;
  int32_t SelectedBefore;
  std::function<bool(TProbeGroup&)> Act;
  bool Handled;
  int32_t SelectedAfter;
  bool Busy;
};

TEST_F(ButtonsTest, SelectionAndPressEdgeCases) {
  const std::vector<TButtonSpec> allOff = {{0, 0, true}, {0, 60, true}, {0, 120, true}};
  const TCase cases[] = {
      {"all disabled: an arrow is handled and selects nothing", allOff, -1,
       [](TProbeGroup& g) { return Keys(g, {VK_DOWN}); }, true, -1, false},
      {"all disabled: Enter does nothing", allOff, -1,
       [](TProbeGroup& g) { return Keys(g, {VK_RETURN}); }, false, -1, false},
      {"nothing selected: an arrow selects the lowest enabled button",
       {{0, 0, true}, {0, 60}, {0, 120}},
       -1,
       [](TProbeGroup& g) { return Keys(g, {VK_UP}); },
       true,
       1,
       false},
      {"Shift with Down does not move", Column, 0,
       [](TProbeGroup& g) {
         return Keys(g, {VK_SHIFT, VK_DOWN});
       },
       false, 0, false},
      {"Down moves to the next button", Column, 0,
       [](TProbeGroup& g) { return Keys(g, {VK_DOWN}); }, true, 1, false},
      {"Down skips a disabled button", ColumnMiddleOff, 0,
       [](TProbeGroup& g) { return Keys(g, {VK_DOWN}); }, true, 2, false},
      {"Down on the lowest button changes nothing", Column, 2,
       [](TProbeGroup& g) { return Keys(g, {VK_DOWN}); }, true, 2, false},
      {"Up on the highest button changes nothing", Column, 0,
       [](TProbeGroup& g) { return Keys(g, {VK_UP}); }, true, 0, false},
      {"two buttons at the same distance below: the lower index",
       {{100, 0}, {0, 100}, {200, 100}},
       0,
       [](TProbeGroup& g) { return Keys(g, {VK_DOWN}); },
       true,
       1,
       false},
      {"Down may select a button far to the side",
       {{0, 0}, {200, 10}, {0, 300}},
       0,
       [](TProbeGroup& g) { return Keys(g, {VK_DOWN}); },
       true,
       1,
       false},
      {"Right and Left choose by the side",
       {{0, 0}, {200, 0}, {-200, 0}},
       0,
       [](TProbeGroup& g) { return Keys(g, {VK_LEFT}); },
       true,
       2,
       false},
      {"Enter presses the selected button", Column, 1,
       [](TProbeGroup& g) { return Keys(g, {VK_RETURN}); }, true, 1, true},
      {"Enter with Shift does not press", Column, 1,
       [](TProbeGroup& g) {
         return Keys(g, {VK_RETURN, VK_SHIFT});
       },
       false, 1, false},
      {"clicking a disabled button does nothing", ColumnMiddleOff, 0,
       [](TProbeGroup& g) { return Click(g, 5, 65); }, true, 0, false},
      {"hovering a disabled button keeps the selection", ColumnMiddleOff, 0,
       [](TProbeGroup& g) { return Hover(g, 5, 65); }, true, 0, false},
      {"hovering a button selects it", Column, 0, [](TProbeGroup& g) { return Hover(g, 5, 125); },
       true, 2, false},
      {"leaving a button keeps it selected", Column, 1,
       [](TProbeGroup& g) { return Hover(g, 500, 500); }, true, 1, false},
      {"a click one past the right edge misses", Column, -1,
       [](TProbeGroup& g) { return Click(g, W, 0); }, true, -1, false},
      {"a click on the last pixel inside presses", Column, -1,
       [](TProbeGroup& g) { return Click(g, W - 1, H - 1); }, true, 0, true},
      {"a click one past the bottom edge misses", Column, -1,
       [](TProbeGroup& g) { return Click(g, 0, H); }, true, -1, false},
      {"the right button never presses", Column, 0,
       [](TProbeGroup& g) {
         Mouse->X = 15, Mouse->Y = 25, Mouse->RightDown = 1;
         Mouse->ClickStep = static_cast<int32_t>(StepCounter);
         g.MouseEvent();
         Mouse->RightDown = 0;
         return true;
       },
       true, 0, false},
      {"during a press arrows are ignored", Column, 0,
       [](TProbeGroup& g) {
         g.SetButtonPressed(0);
         return Keys(g, {VK_DOWN});
       },
       false, 0, true},
      {"during a press Enter is ignored", Column, 0,
       [](TProbeGroup& g) {
         g.SetButtonPressed(0);
         return Keys(g, {VK_RETURN});
       },
       false, 0, true},
      {"during a press clicks and hovers are ignored", Column, 0,
       [](TProbeGroup& g) {
         g.SetButtonPressed(0);
         Click(g, 5, 125);
         return Hover(g, 5, 65);
       },
       true, 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto g = Make(c.Layout, c.SelectedBefore);
    const int32_t countdown = g->Countdown;
    EXPECT_EQ(c.Act(*g), c.Handled);
    EXPECT_EQ(g->Selected, c.SelectedAfter);
    EXPECT_EQ(g->Busy != 0, c.Busy);
    if (c.Busy) {
      EXPECT_EQ(g->Buttons[c.SelectedAfter].State, bsPressed);
    } else {
      EXPECT_EQ(g->Countdown, countdown);
    }
    // A disabled button is never selected.
    if (g->Selected >= 0) {
      EXPECT_NE(g->Buttons[g->Selected].State, bsDisabled);
    }
    EXPECT_TRUE(g->Clicks.empty());
  }
  // The user's keys and clicks never trigger a consistency message.
  EXPECT_EQ(Log().find("TButtonMaster"), std::string::npos) << Log();
}

TEST_F(ButtonsTest, APressLooksPressedThenActiveAndClicksInItsLastStep) {
  struct TTiming {
    int32_t PressSteps, ReleaseAt, ClickStep;
  };
  for (const TTiming t : {TTiming{8, 4, 8}, TTiming{0, 0, 1}}) {
    auto g = Make(Column, 1);
    g->PressSteps = t.PressSteps;
    g->ReleaseAt = t.ReleaseAt;
    g->SetButtonPressed(1);
    // Without captions the texture follows the state: normal, active,
    // pressed, disabled.
    EXPECT_EQ(g->Buttons[1].Rect->TexIndex, 400 + bsPressed);
    for (int32_t step = 1; step <= t.ClickStep; ++step) {
      g->BeforeStep();
      const bool released = t.PressSteps - step <= t.ReleaseAt;
      EXPECT_EQ(g->Buttons[1].Rect->TexIndex, 400 + (released ? bsActive : bsPressed)) << step;
      EXPECT_EQ(g->Clicks.size(), step == t.ClickStep ? 1u : 0u) << step;
      if (step < t.ClickStep) {
        EXPECT_EQ(g->Buttons[1].State, bsPressed) << step;
      }
    }
    EXPECT_EQ(g->Clicks, std::vector<int32_t>{1});
    EXPECT_EQ(g->Buttons[1].State, bsActive);
    EXPECT_EQ(g->Busy, 0);
    g->BeforeStep();
    EXPECT_EQ(g->Clicks.size(), 1u);
  }
}

TEST_F(ButtonsTest, CreatingAButtonAgainReplacesItsRecord) {
  auto g = Make(Column, -1);
  EXPECT_EQ(g->ButtonCount, 3);
  EXPECT_EQ(g->Count, 3);
  g->CreateButton(1, 0, 300, W, H, 404, "");
  EXPECT_EQ(g->ButtonCount, 3);
  EXPECT_EQ(g->Count, 4);  // a second picture
  EXPECT_EQ(g->Buttons[1].Texture, 404);
  EXPECT_EQ(g->Buttons[1].Y, 320);
  EXPECT_EQ(g->ButtonAt(15, 330), 1);
}

TEST_F(ButtonsTest, ConsistencyMessagesGoToTheLogAndTheOperationGoesOn) {
  struct TMisuse {
    const char* Message;
    std::function<void(TProbeGroup&)> Do;
    std::function<void(TProbeGroup&)> Check;
  };
  const TMisuse misuses[] = {
      {"TButtonMaster.CreateButton error: Index is above maximal",
       [](TProbeGroup& g) { g.CreateButton(128, 0, 0, W, H, 400, ""); },
       [](TProbeGroup& g) {
         EXPECT_EQ(g.Count, 3);
         EXPECT_EQ(g.ButtonCount, 3);
       }},
      {"TButtonMaster.SetButtonState error: incorrect Value",
       [](TProbeGroup& g) { g.SetButtonState(0, bsDisabled); },
       [](TProbeGroup& g) { EXPECT_EQ(g.Buttons[0].State, bsDisabled); }},
      {"TButtonMaster.SetButtonActive error: incorrect ButtonState",
       [](TProbeGroup& g) { g.SetButtonActive(1); },
       [](TProbeGroup& g) { EXPECT_EQ(g.Selected, 1); }},
      {"TButtonMaster.SetButtonPressed error: incorrect ButtonState",
       [](TProbeGroup& g) { g.SetButtonPressed(1); }, [](TProbeGroup& g) { EXPECT_EQ(g.Busy, 1); }},
      {"TButtonMaster.SetButtonDisabled error: incorrect ButtonState",
       [](TProbeGroup& g) { g.SetButtonDisabled(0); },
       [](TProbeGroup& g) { EXPECT_EQ(g.Buttons[0].State, bsDisabled); }},
  };
  for (const TMisuse& m : misuses) {
    SCOPED_TRACE(m.Message);
    auto g = Make(ColumnMiddleOff, 0);
    const size_t before = Log().size();
    m.Do(*g);
    EXPECT_NE(Log().find(m.Message, before), std::string::npos);
    m.Check(*g);
  }
}

}  // namespace
