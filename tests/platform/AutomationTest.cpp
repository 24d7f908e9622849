// The automation script: parsing, ordering and the fixed clock.
#include <gtest/gtest.h>

#include "platform/Automation.h"
#include "platform/System.h"

TEST(AutomationScript, ParsesEveryCommandInFrameOrder) {
  std::vector<TAutomationEvent> ev;
  std::string error;
  ASSERT_TRUE(
      ParseAutomationScript("# comment\n"
                            "1 key Ctrl down\n"
                            "2 key enter press   # Ctrl+Enter\n"
                            "2 mouse move 10 20\n"
                            "3 mouse ldown 10 20\n"
                            "3 key 192 up\n"
                            "4 screenshot shot.png\n"
                            "4 mouse wheeldown 30 40\n"
                            "4 mouse WheelUp 30 40\n"
                            "5 quit\n",
                            ev, error))
      << error;
  ASSERT_EQ(ev.size(), 10u);
  EXPECT_EQ(ev[0].Kind, TAutomationKind::KeyDown);
  EXPECT_EQ(ev[0].Key, 17);
  EXPECT_EQ(ev[1].Key, 13);
  EXPECT_EQ(ev[2].Kind, TAutomationKind::MouseMove);
  // The press's release lands on the next frame, before that frame's events.
  EXPECT_EQ(ev[3].Kind, TAutomationKind::KeyUp);
  EXPECT_EQ(ev[3].Frame, 3);
  EXPECT_EQ(ev[4].Message, 0x0201u);
  EXPECT_EQ(ev[5].Key, 192);
  EXPECT_EQ(ev[6].Path, "shot.png");
  EXPECT_EQ(ev[7].Message, 0x020Au);
  EXPECT_EQ(ev[7].Notches, -1);
  EXPECT_EQ(ev[7].X, 30);
  EXPECT_EQ(ev[8].Notches, 1);
  EXPECT_EQ(ev[9].Kind, TAutomationKind::Quit);
}

TEST(AutomationScript, RefusesBadLinesNamingThem) {
  const struct {
    const char* Script;
    const char* Expected;
  } cases[] = {
      {"x key a down", "line 1"},
      {"1 key nosuchkey down", "unknown key"},
      {"5 quit\n3 quit", "line 2: frames must not decrease"},
      {"1 key a sideways", "down, up or press"},
      {"1 mouse move 1", "mouse <move"},
      {"1 fly", "unknown command"},
      {"0 quit", "from 1"},
  };
  for (const auto& c : cases) {
    std::vector<TAutomationEvent> ev;
    std::string error;
    EXPECT_FALSE(ParseAutomationScript(c.Script, ev, error)) << c.Script;
    EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Script << " gave " << error;
  }
}

TEST(AutomationScript, KeyNames) {
  EXPECT_EQ(AutomationKeyCode("Q"), 81);
  EXPECT_EQ(AutomationKeyCode("q"), 81);
  EXPECT_EQ(AutomationKeyCode("7"), 55);
  EXPECT_EQ(AutomationKeyCode("F1"), 112);
  EXPECT_EQ(AutomationKeyCode("F12"), 123);
  EXPECT_EQ(AutomationKeyCode("grave"), 192);
  EXPECT_EQ(AutomationKeyCode("256"), -1);
}

TEST(AutomationClock, EachPassIsOneSixtiethAndDeliversDueEvents) {
  std::vector<TAutomationEvent> ev;
  std::string error;
  ASSERT_TRUE(ParseAutomationScript("2 key a press\n3 screenshot a.png\n3 quit\n", ev, error));
  TAutomation hook(ev);
  hook.InstallClock();
  EXPECT_EQ(PerformanceFrequency(), AutomationCounterFrequency);
  std::vector<TAutomationKind> delivered;
  std::vector<std::string> shots;
  auto deliver = [&](const TAutomationEvent& e) { delivered.push_back(e.Kind); };
  auto capture = [&](const std::string& p) {
    shots.push_back(p);
    return true;
  };
  const int64_t start = PerformanceCounter();
  hook.BeginPass(deliver);
  EXPECT_FALSE(hook.EndPass(capture));
  EXPECT_EQ(PerformanceCounter() - start, AutomationCounterPerPass);
  EXPECT_TRUE(delivered.empty());
  hook.BeginPass(deliver);
  EXPECT_FALSE(hook.EndPass(capture));
  EXPECT_EQ(delivered, std::vector<TAutomationKind>{TAutomationKind::KeyDown});
  hook.BeginPass(deliver);
  EXPECT_TRUE(hook.EndPass(capture));
  EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
  EXPECT_TRUE(hook.Finished());
  SetCounterSource(nullptr, 0);
}
