// uSky: TSky, everything behind the level. A background that follows a
// compressed day of 6000 steps (a vertical gradient, or a plain colour),
// and with the setting SkyObjects the scenery placed in map cells behind
// the cells: sun and moon on an arc (TBigStar), a star field and clouds as
// single batches drawn once per parallax layer (TStarMaster, TCloudMaster),
// a heron (THeron) and a plane circling near Nibbit with its smoke puffs
// and engine sound (TPlaneMaster, TPlane, TPlaneCloud).
// Every random choice comes from the presentation generator, which the sky
// seeds when it is created: the scenery repeats between attempts at a level
// and never touches the rules' sequence, whatever the settings.
// Depends on: uMaster, render (visuals, view globals, state blocks,
// textures), game (the grid's size, Nibbit, the level's sky variant, the
// level seed), core/uSamples (the plane's sound), core/uInput (the cursor),
// config/uOptions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/uMaster.h"
#include "render/uVisual.h"

// [SECTION] The day

constexpr int32_t DaySteps = 6000;
// A time "hh:mm" as a fraction of 24 hours (0 for anything else).
float DayFraction(const std::string& hhmm);
// The same time in steps of the sky's day: trunc(fraction x 6000).
int32_t DayStepOf(const std::string& hhmm);

// A key colour pair of the day: the bottom and the top of the gradient.
struct TSkyColorPair {
  D3DCOLORVALUE Bottom, Top;
};
// The nine key pairs, pair k at time k/8 of the day (pair 8 = pair 0).
const std::array<TSkyColorPair, 9>& SkyKeyColors();
// The gradient's colours at a time of day (0 to 1), as ARGB.
void SkyColorsAt(float timeOfDay, uint32_t& top, uint32_t& bottom);
// The plain background without the gradient, by the level's sky value.
uint32_t PlainSkyColor(int32_t skyVariant);

// [SECTION] Scenery sprites

// A sprite with a fixed life: fades in, holds, fades out, then dies and
// empties the reference its owner keeps to it.
class TMapObject : public TMapTexRect {
 public:
  int32_t FadeLength = 0;
  int32_t HoldLength = 0;
  int32_t LifeEnd = 0;
  TMapObject** AddrRefToMe = nullptr;

  TMapObject(float x, float y, int32_t texture, int32_t fadeLength, int32_t holdLength,
             TMapObject** reference);

  // How visible the sprite is at its age: 0 to 1.
  float FadeFactor() const;
  void Step() override;
  void ApplyStates() override;
  std::string ClassName() const override { return "TMapObject"; }
};

// The sun or the moon: rises at the right edge of the view as it was at its
// creation, passes above its middle and sets at the left edge.
class TBigStar : public TMapObject {
 public:
  float ArcAngle = 0;
  float ArcSpeed = 0;
  float ArcCenterX = 0, ArcBaseY = 0, ArcRadiusX = 0, ArcRadiusY = 0;

  TBigStar(int32_t texture, TMapObject** reference, int32_t length);
  void Step() override;
  std::string ClassName() const override { return "TBigStar"; }
};

// A heron flying slowly leftwards with a wing beat of 70 steps.
class THeron : public TMapTexRect {
 public:
  float BaseY = 0;
  THeron** Reference = nullptr;

  explicit THeron(THeron** reference);
  ~THeron() override;
  void Step() override;
  std::string ClassName() const override { return "THeron"; }
};

class TPlane : public TMapTexRect {
 public:
  float Speed = 0.05f;  // cells a step
  float Heading = 0, TargetHeading = 0;
  float TargetX = 0, TargetY = 0;
  uint8_t Mirrored = 0;

  TPlane();
  void ChooseTarget();
  void Aim();
  void Step() override;
  void Render() override;
  std::string ClassName() const override { return "TPlane"; }
};

// A puff of smoke the plane leaves behind: grows, turns and fades.
class TPlaneCloud : public TMapTexRect {
 public:
  float PuffAlpha = 0.5f;
  float AlphaStep = -0.5f / 200;
  int32_t Lifetime = 200;
  float PuffScale = 0.3f;

  TPlaneCloud(float y, float x);
  void Step() override;
  void UpdatePlacement() override;
  void ApplyStates() override;
  std::string ClassName() const override { return "TPlaneCloud"; }
};

// The plane and its puffs.
class TPlaneMaster : public TMaster {
 public:
  TPlane* Plane = nullptr;
  TPlaneMaster();
  std::string ClassName() const override { return "TPlaneMaster"; }
};

// [SECTION] Layered batches

// N quads of one texture in 16 layers of N/16, one vertex buffer, drawn
// once per layer at a growing scale: farther layers are smaller and move
// less when the view scrolls.
class TLayeredBatch : public TVisual {
 public:
  static constexpr int32_t Layers = 16;
  struct TQuad {
    float OX, OY;  // offset from the batch centre, cells
    float HW, HH;  // half size, pixels at the natural zoom
    uint8_t Mirror;
  };

  int32_t QuadCount = 0;
  float LayerStep = 0;             // ds
  float CentreFactor = 1;          // the centre's display position is multiplied by this and s
  float CentreX = 0, CentreY = 0;  // map cells
  int32_t TexIndex = 0;
  uint32_t Color = 0xFFFFFFFF;
  std::vector<TQuad> Quads;

  // The scale of layer l: s0 + l ds with s0 = 1 - 15 ds, exactly 1 near 1.
  float LayerScale(int32_t layer) const;
  void BuildVertices() override;
  void DrawPrimitives() override;
  void Render() override;

 protected:
  // Quads and vertices for count quads; sized by the half size of each
  // (the texture's half size, the width widened by widthGrowth r), spread
  // over spread times the map's width and height around the centre.
  void MakeQuads(int32_t count, bool widen, bool mirrorEvenLayers, float spread);
  // The textured states of the batch (before the per-layer draws).
  virtual void ApplyStates() = 0;
};

class TStarMaster : public TLayeredBatch {
 public:
  int32_t FadeLength = 400;
  int32_t FadeOutStart = 0;
  int32_t VisibleLength = 0;

  explicit TStarMaster(int32_t visibleLength);
  // Writes c into every vertex when it differs from the current colour.
  void SetColor(uint32_t c);
  float FadeFactor() const;
  void Step() override;
  void Render() override;
  std::string ClassName() const override { return "TStarMaster"; }

 protected:
  void ApplyStates() override;
};

class TCloudMaster : public TLayeredBatch {
 public:
  TCloudMaster();
  void Step() override;
  std::string ClassName() const override { return "TCloudMaster"; }

 protected:
  void ApplyStates() override;
};

// Quads of a batch for a grid of w x h cells: stars one per cell, clouds
// one per 30 cells with 16 at least; a power of two with a ceiling.
int32_t StarQuadCount(int32_t w, int32_t h);
int32_t CloudQuadCount(int32_t w, int32_t h);

// [SECTION] The sky

class TSky : public TMaster {
 public:
  int32_t Day = 0;
  int32_t DayStep = 750;
  float TimeOfDay = 0.125f;
  float TimeStep = 1.0f / DaySteps;
  TColorRect* Gradient = nullptr;
  std::array<TSkyColorPair, 9> SkyColors{};
  THeron* Heron = nullptr;
  TPlaneMaster* Planes = nullptr;
  TMapObject* Sun = nullptr;
  TMapObject* Moon = nullptr;
  TStarMaster* Stars = nullptr;
  TCloudMaster* Clouds = nullptr;
  int32_t SunStep = 0, SunLength = 0, SunVariant = 0;
  int32_t MoonStep = 0, MoonLength = 0, MoonVariant = 0;
  int32_t StarStep = 0, StarLength = 0;
  uint32_t PlainTop = 0, PlainBottom = 0;

  // Seeds the presentation generator, so that the scenery repeats with
  // every attempt at a level.
  TSky();
  ~TSky() override;

  void BeforeStep() override;
  // The background, then stars, sun, moon, heron, planes and clouds.
  void Render() override;
  std::string ClassName() const override { return "TSky"; }

 private:
  void HideIdleCursor();
  void CreateScenery();
};

// The sky while one exists.
extern TSky* GameSky;
