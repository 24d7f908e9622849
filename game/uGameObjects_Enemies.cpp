// uGameObjects, enemies: TEnemy (Jawz and Lookie on the left-hand rule)
// and TBug (the lightning flash of a Thundercloud).
#include <cmath>
#include <numbers>

#include "core/uSamples.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uGameHost.h"
#include "game/uGameObjects.h"

namespace {

constexpr float TurnStep = std::numbers::pi_v<float> / 20;

// Points for an enemy destroyed while Nibbit lives.
constexpr int32_t JawzPoints = 100;
constexpr int32_t LookiePoints = 150;

// Pictures of the flash, from SlotLightning on.
constexpr int32_t LightningSlots = 4;

// Which of the four lightning pictures a frame shows is a matter of drawing
// alone: it draws from a generator of its own, so that the rules' Random
// sequence never depends on how many frames were drawn.
uint32_t FlashPictureSeed = 1;
uint32_t NextFlashPicture() {
  FlashPictureSeed = FlashPictureSeed * 134775813u + 1u;
  return uint32_t((uint64_t(FlashPictureSeed) * LightningSlots) >> 32);
}

// ARGB from colour components 0..1.
uint32_t ArgbOf(float r, float g, float b, float a) {
  auto byte = [](float v) {
    return uint32_t(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255));
  };
  return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

}  // namespace

void ResetFlashPictures() { FlashPictureSeed = 1; }

//-----------------------------------------------------------------------------
// [SECTION] TEnemy
//-----------------------------------------------------------------------------

TEnemy::TEnemy(int32_t x, int32_t y, uint8_t isLookie)
    : TMoving(x, y, isLookie ? CellLookie : CellJawz) {
  IsLookie = isLookie ? 1 : 0;
  MyType = TypeEnemy;
  TurnRightNext = 0;
}

TEnemy::~TEnemy() {
  // Freed with the map after the game screen withdrew: no points then.
  if (MapPlayer && MapPlayer->State != StateDead && CurrentGame)
    CurrentGame->AddScore(IsLookie ? LookiePoints : JawzPoints);
}

void TEnemy::Step() {
  if (Dead) return;
  if (StepsLeft > 0) {
    --StepsLeft;
    Progress += ProgressStep;
  }
  switch (State) {
    case StateRest:
      if (StepsLeft == 0) DoStand();
      break;
    case StateMove: DoMove(); break;
    case StateTurn: DoTurn(); break;
    default: ReportError("TEnemy.Step: Unknown state"); break;
  }
}

void TEnemy::DoStand() { NextAction(); }

bool TEnemy::NextAction() {
  if (TurnRightNext == 1) {
    Turn_OnNewDirect(+1);
    TurnRightNext = 0;
  } else if (CanGo(Get_NewDirect(-1))) {
    Turn_OnNewDirect(-1);
  } else if (CanGo(Direct)) {
    Go(Direct);
  } else {
    Turn_OnNewDirect(+1);
  }
  return true;
}

uint8_t TEnemy::Get_NewDirect(int32_t dDirect) {
  if (dDirect != -1 && dDirect != 1) {
    ReportError("TEnemy.Get_NewDirect: Invalid dDirect value");
    return DirNone;
  }
  if (Direct == DirNone) return DirNone;
  return uint8_t(dDirect < 0 ? (Direct + 1) % 4 : (Direct + 3) % 4);
}

void TEnemy::Turn_OnNewDirect(int32_t dDirect) {
  if (dDirect > 0)
    TurnSpeed = -TurnStep;
  else if (dDirect < 0)
    TurnSpeed = TurnStep;
  else
    ReportError("TEnemy.Turn_OnNewDirect: strange dDirect");
  TurnAngle = AngleOf(Direct);
  NewDirect = Get_NewDirect(dDirect);
  ChangeState(StateTurn, 0);
}

TStep TEnemy::DirectStep(uint8_t dir) { return StepOf(dir); }

bool TEnemy::CanGo(uint8_t dir) {
  const TStep s = DirectStep(dir);
  const int32_t tx = x0 + s.dx, ty = y0 + s.dy;
  if (!InField(tx, ty)) return false;
  const uint8_t code = MapCells[tx][ty].cType;
  if (code == CellEmpty) return true;
  if (code == CellNibbit) {
    if (LifeMustDie(tx, ty, 0.5f)) return true;
    TurnRightNext = 1;
    return false;
  }
  return false;
}

void TEnemy::Go(uint8_t dir) {
  const TStep s = DirectStep(dir);
  const int32_t tx = x0 + s.dx, ty = y0 + s.dy;
  if (InField(tx, ty) && MapCells[tx][ty].cType == CellNibbit) {
    if (MapPlayer) MapPlayer->Hurt(this, PlayerMustDie(tx, ty));
    Turn_OnNewDirect(+1);
    return;
  }
  Move(s.dx, s.dy, 18);
}

void TEnemy::DoTurn() {
  TurnAngle += TurnSpeed;
  if (StepsLeft != 0) return;
  SetDirect(NewDirect);
  if (CanGo(Direct))
    Go(Direct);
  else
    NextAction();
}

void TEnemy::Explode() {
  if (IsLookie) {
    // Around the cell where it is drawn; every burning cell becomes a Diamond.
    Explosion(int32_t(std::nearbyint(PosX)), int32_t(std::nearbyint(PosY)), 0, BlastLookie);
    return;
  }
  Explosion(x0, y0, 0, BlastPlain);
  if (x1 != x0 || y1 != y0) Explosion(x1, y1, 20, BlastPlain);
}

void TEnemy::DoDraw() {
  if (!MapSprite) return;
  float a = float(Age % 30) / 30;
  a = a < 0.5f ? 2 * a : 2 * (0.99f - a);
  const int32_t frame = int32_t(5 * a);
  MapSprite->SetTextureSlot((IsLookie ? SlotLookie : SlotJawz) + frame);
  const float angle = State == StateTurn ? TurnAngle : AngleOf(Direct);
  MapSprite->PlaceRotated(PosY, PosX, 1, 1, angle);
  MapSprite->Render();
}

//-----------------------------------------------------------------------------
// [SECTION] TBug
//-----------------------------------------------------------------------------

TBug::TBug(int32_t x, int32_t y) : TMoving(x, y, CellThundercloud) {
  MyType = TypeBug;
  ChangeState(StateRest, FlashSteps);
  PlaySample(SampleLightning);
}

void TBug::DoStand() {
  if (StepsLeft != 0) return;
  Dead = 1;
  SetCellImage(x0, y0, CellThundercloud);
  MapCells[x0][y0].cObject = nullptr;
}

void TBug::DoDraw() {
  if (!MapSprite) return;
  const float p = Progress;
  const float e = p < 0.5f ? 2 * p : 2 * (1 - p);
  const uint32_t oldColor = MapSprite->QuadColor();
  const int32_t oldBlock = MapSprite->StateBlock();
  MapSprite->SetSizeCells(1, 1);
  MapSprite->PlaceAligned(DirNone, 0, float(y0), float(x0));
  MapSprite->SetQuadColor(ArgbOf(1 + (0.51f - 1) * e, 1 + (0.56f - 1) * e, 1 + (0.63f - 1) * e, 0));
  MapSprite->SetStateBlock(BlockTintedAlphaTexture);
  MapSprite->SetCellTexture(CellCloud, x0, y0);
  MapSprite->Render();
  MapSprite->SetStateBlock(BlockAlphaTexture);
  MapSprite->SetTextureSlot(SlotLightning + int32_t(NextFlashPicture()));
  MapSprite->Render();
  MapSprite->SetQuadColor(oldColor);
  MapSprite->SetStateBlock(oldBlock);
}
