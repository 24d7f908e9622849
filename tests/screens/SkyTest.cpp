// The sky behind a level: the day's colours, when the scenery appears, the
// batches' sizes, the heron's pace, and that the rules' sequence is the same
// whatever the sky shows. A real level on the null device, the sky stepped
// before the map as the game screen steps its first child.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/uUtil.h"
#include "game/fixtures/ViewFixture.h"
#include "screens/uSky.h"

namespace {

using view::ViewFixture;

uint32_t Argb(int r, int g, int b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

TEST(SkyDay, TimesAndKeyColours) {
  EXPECT_EQ(DayStepOf("03:00"), 750);
  EXPECT_EQ(DayStepOf("13:00"), 3250);
  EXPECT_EQ(DayStepOf("17:00"), 4250);
  EXPECT_EQ(DayStepOf("12:00"), 3000);
  EXPECT_EQ(DayStepOf("bad"), 0);
  struct TCase {
    float Time;
    uint32_t Top, Bottom;
  };
  const TCase cases[] = {
      {0.0f, Argb(35, 36, 39), Argb(85, 77, 49)},
      {0.125f, Argb(52, 65, 91), Argb(87, 91, 100)},
      {0.375f, Argb(160, 189, 255), Argb(255, 255, 255)},
      {0.625f, Argb(117, 54, 99), Argb(245, 187, 103)},
      {0.875f, Argb(32, 41, 65), Argb(61, 65, 71)},
      // A fifth of the way from 12:00 to 15:00: each channel rounded.
      {0.525f, Argb(92, 112, 208), Argb(226, 227, 225)},
      {1.0f, Argb(35, 36, 39), Argb(85, 77, 49)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Time);
    uint32_t top = 0, bottom = 0;
    SkyColorsAt(c.Time, top, bottom);
    EXPECT_EQ(top, c.Top);
    EXPECT_EQ(bottom, c.Bottom);
  }
  // Without the gradient: by the level's sky value.
  // (Halves of a channel may round either way.)
  auto near = [](uint32_t c, double r, double g, double b) {
    return std::abs(int((c >> 16) & 0xFF) - r) <= 0.5 &&
           std::abs(int((c >> 8) & 0xFF) - g) <= 0.5 && std::abs(int(c & 0xFF) - b) <= 0.5 &&
           (c >> 24) == 0xFF;
  };
  EXPECT_TRUE(near(PlainSkyColor(0), 124.5, 118.5, 93.5));
  EXPECT_TRUE(near(PlainSkyColor(4), 181, 120.5, 101));
  EXPECT_TRUE(near(PlainSkyColor(2), 126.5, 147.5, 202));
  EXPECT_EQ(PlainSkyColor(-1), PlainSkyColor(0));
}

TEST(SkyBatches, QuadCounts) {
  struct TCase {
    int32_t W, H, Stars, Clouds;
  };
  const TCase cases[] = {
      {5, 5, 32, 16}, {40, 30, 2048, 64}, {1, 1, 1, 16}, {300, 300, 65536, 2048}, {0, 0, 1, 16}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    EXPECT_EQ(StarQuadCount(c.W, c.H), c.Stars);
    EXPECT_EQ(CloudQuadCount(c.W, c.H), c.Clouds);
  }
}

class SkyTest : public ViewFixture {
 protected:
  // The game screen's part: the sky first, then the level.
  void Start(bool objects, bool gradient = true, int32_t w = 24, int32_t h = 16) {
    Options.SkyObjects = objects ? 1 : 0;
    Options.SkyGradient = gradient ? 1 : 0;
    ShowRows(Box(w, h, w / 2, h / 2, '.'));
    Screen = std::make_unique<TMaster>();
    Sky = Screen->Add(new TSky());
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      Screen->Step();
      Session->Step();
    }
  }
  void TearDown() override {
    Screen.reset();
    ViewFixture::TearDown();
  }
  std::unique_ptr<TMaster> Screen;
  TSky* Sky = nullptr;
};

TEST_F(SkyTest, WithoutSkyObjectsOnlyTheBackgroundFollowsTheDay) {
  for (bool gradient : {true, false}) {
    SCOPED_TRACE(gradient);
    Start(false, gradient);
    const uint32_t first = Sky->PlainTop;
    Steps(4300);
    EXPECT_EQ(Sky->Count, gradient ? 1 : 0) << "only the gradient";
    EXPECT_EQ(Sky->Sun, nullptr);
    EXPECT_EQ(Sky->Moon, nullptr);
    EXPECT_EQ(Sky->Stars, nullptr);
    EXPECT_EQ(Sky->Clouds, nullptr);
    EXPECT_EQ(Sky->Heron, nullptr);
    EXPECT_EQ(Sky->Planes, nullptr);
    EXPECT_EQ(Sky->Gradient != nullptr, gradient);
    uint32_t top = 0, bottom = 0;
    SkyColorsAt(Sky->TimeOfDay, top, bottom);
    EXPECT_NE(Sky->PlainTop, first);
    EXPECT_EQ(Sky->DayStep, 750 + 4300);
    Screen.reset();
  }
}

TEST_F(SkyTest, SunMoonAndStarsComeOnTheirSteps) {
  Start(true);
  Steps(1);
  ASSERT_NE(Sky->Sun, nullptr) << "a sun on the first step";
  EXPECT_EQ(Sky->Sun->TexIndex, SlotSun);
  EXPECT_EQ(Sky->SunVariant, 1);
  EXPECT_EQ(Sky->Clouds, nullptr) << "the rest from the second step";
  Steps(1);
  ASSERT_NE(Sky->Clouds, nullptr);
  EXPECT_NE(Sky->Heron, nullptr);
  ASSERT_NE(Sky->Planes, nullptr);
  EXPECT_NE(Sky->Planes->Plane, nullptr);
  Steps(2250 - 2);
  EXPECT_EQ(Sky->Stars, nullptr);
  Steps(1);
  ASSERT_NE(Sky->Stars, nullptr) << "stars at step 2250";
  EXPECT_EQ(Sky->Stars->QuadCount, StarQuadCount(24, 16));
  Steps(2499 - 2251);
  EXPECT_NE(Sky->Sun, nullptr) << "the sun lives 2500 steps";
  Steps(2);
  EXPECT_EQ(Sky->Sun, nullptr) << "then it is gone, its reference cleared";
  Steps(3500 - 2501);
  EXPECT_EQ(Sky->Moon, nullptr);
  Steps(1);
  ASSERT_NE(Sky->Moon, nullptr) << "a moon at step 3500";
  EXPECT_EQ(Sky->Moon->TexIndex, SlotMoon);
  // The plane left puffs behind it, each living 200 steps.
  EXPECT_GE(Sky->Planes->Count, 2);
  EXPECT_LE(Sky->Planes->Count, 1 + 200 / 16 + 1);
}

TEST_F(SkyTest, SmallLevelGetsOneCloudPerLayer) {
  Start(true, true, 5, 5);
  Steps(2);
  ASSERT_NE(Sky->Clouds, nullptr);
  EXPECT_EQ(Sky->Clouds->QuadCount, 16);
  EXPECT_EQ(Sky->Clouds->VertexCount, 16 * 6);
  EXPECT_FLOAT_EQ(Sky->Clouds->LayerScale(15), 1.0f);
  EXPECT_FLOAT_EQ(Sky->Clouds->LayerScale(0), 1 - 15 * 0.8f / 16);
  // Even layers mirrored.
  EXPECT_TRUE(Sky->Clouds->Quads[0].Mirror);
  EXPECT_FALSE(Sky->Clouds->Quads[1].Mirror);
}

TEST_F(SkyTest, HeronTakesAHundredStepsACell) {
  Start(true, true, 40, 30);
  Steps(2);
  ASSERT_NE(Sky->Heron, nullptr);
  const float start = ViewLeft + ViewWidth - 1;
  // Created in the second step's BeforeStep, moved once in that step.
  EXPECT_NEAR(Sky->Heron->MapX, start - 0.01f, 1e-4);
  Steps(100);
  EXPECT_NEAR(Sky->Heron->MapX, start - 1.01f, 1e-3);
}

TEST_F(SkyTest, RulesSequenceDoesNotDependOnTheSky) {
  // The same level stepped with the sky's scenery on and off leaves the
  // rules' generator in the same state; the scenery draws only from the
  // presentation generator, which the sky seeds.
  uint32_t seeds[2] = {};
  uint32_t shown[2] = {};
  for (int objects = 0; objects < 2; ++objects) {
    Start(objects == 1);
    EXPECT_EQ(PresentationSeed, LevelSeed);
    Steps(400);
    seeds[objects] = RandSeed;
    shown[objects] = PresentationSeed;
    Screen.reset();
  }
  EXPECT_EQ(seeds[0], seeds[1]);
  EXPECT_NE(shown[0], shown[1]) << "the scenery did draw, from its own generator";
}

}  // namespace
