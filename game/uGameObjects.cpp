// uGameObjects: see the header.
#include "game/uGameObjects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "core/uFrame.h"
#include "core/uSamples.h"
#include "core/uT.h"
#include "core/uUtil.h"

//-----------------------------------------------------------------------------
// [SECTION] Cell kinds and level grid
//-----------------------------------------------------------------------------

TMapGrid MapCells;
int32_t MapWidth = 0;
int32_t MapHeight = 0;
uint8_t Gravity = 0;
TKindSet ChangedKinds;
TCellSet Thunderclouds;

int32_t GetIndexCell(uint8_t code) {
  int32_t kind = KindOfCode(code);
  if (kind < 0) {
    ReportError("uT.GetIndexCell: unknown cell type");
    return 0;
  }
  return kind;
}

float AngleOf(uint8_t dir) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (dir) {
    case DirUp: return pi / 2;
    case DirLeft: return pi;
    case DirDown: return 3 * pi / 2;
    default: return 0;
  }
}

void SetCellImage(int32_t x, int32_t y, uint8_t code) {
  TMapCell& cell = MapCells[x][y];
  ChangedKinds.set(size_t(GetIndexCell(code)));
  ChangedKinds.set(size_t(GetIndexCell(cell.cImage)));
  cell.cImage = code;
}

bool CanStartFall(int32_t x, int32_t y) {
  if (!InField(x, y) || !InField(x, y + 1)) return false;
  const TMapCell& cell = MapCells[x][y];
  return cell.cObject == nullptr && IsFallingKind(cell.cType) && MapCells[x][y + 1].cType == 0;
}

bool CanStartSlide(int32_t x, int32_t y, int32_t dx) {
  if (!InField(x, y) || !InField(x + dx, y + 1)) return false;
  const TMapCell& cell = MapCells[x][y];
  return cell.cObject == nullptr && IsRoundKind(cell.cType) &&
         IsSlipperyTop(MapCells[x][y + 1].cType) && MapCells[x + dx][y].cType == 0 &&
         MapCells[x + dx][y + 1].cType == 0;
}

//-----------------------------------------------------------------------------
// [SECTION] Game object core
//-----------------------------------------------------------------------------

TMap* CurrentMap = nullptr;
TMaster* MapObjects = nullptr;
TLife* MapPlayer = nullptr;
TEated* EatenObject = nullptr;
TSpriteQuad* MapSprite = nullptr;
TGameHost* CurrentGame = nullptr;

namespace {

constexpr uint8_t PlayerLicking = 10;

inline bool InGrid(int32_t x, int32_t y) {
  return x >= 0 && x < MapMaxSize && y >= 0 && y < MapMaxSize;
}

uint8_t ColorByte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return uint8_t(v * 255.0 + 0.5);
}

uint32_t ColorOf(double r, double g, double b, double a) {
  return uint32_t(ColorByte(a)) << 24 | uint32_t(ColorByte(r)) << 16 | uint32_t(ColorByte(g)) << 8 |
         uint32_t(ColorByte(b));
}

// Round half to even, as the rules round positions to cells.
int32_t RoundToCell(float v) { return int32_t(std::nearbyint(double(v))); }

// Where objects go when there is no map to hold them: never stepped, freed
// at exit. Only a caller that forgot to create a map gets here.
TMaster& Orphans() {
  static TMaster orphans;
  return orphans;
}

void ReportCoordinates(int32_t x, int32_t y, const TMoving& p) {
  ReportError("x=" + IntToText(x) + "; y=" + IntToText(y) + "; p.x1=" + IntToText(p.x1) +
              "; p.y1=" + IntToText(p.y1) + "; p.x0=" + IntToText(p.x0) +
              "; p.y0=" + IntToText(p.y0) + ";");
}

// Empties one cell of ours as RemoveFromMap does.
void ClearOwnCell(TMoving& self, int32_t x, int32_t y) {
  if (!InGrid(x, y)) return;
  TMapCell& cell = MapCells[x][y];
  if (cell.cObject != &self) return;
  SetCellImage(x, y, 0);
  SetCellType(x, y, 0);
  cell.cObject = nullptr;
  cell.cDirect = DirNone;
  WakeAround(x, y, self.Direct);
}

}  // namespace

void ResetWorld() {
  // Orphans go first: their destructors still see the pointers they clear.
  Orphans().FreeChildren();
  MapCells.Clear();
  MapWidth = MapHeight = 0;
  Gravity = 0;
  ChangedKinds.reset();
  Thunderclouds.Clear();
  CurrentMap = nullptr;
  MapObjects = nullptr;
  MapPlayer = nullptr;
  EatenObject = nullptr;
  MapSprite = nullptr;
  CurrentGame = nullptr;
  TerminalUsed = 0;
  ResetFlashPictures();
  ResetGenerators();
}

void AddToMap(TGameObject* object) {
  if (!object) return;
  if (MapObjects) {
    MapObjects->Add(object);
    return;
  }
  ReportError("uGameObjects.AddToMap: no map for " + object->ClassName());
  Orphans().Add(object);
}

void RequestSound(int32_t number, float x, float y) {
  if (SampleRequests) SampleRequests->RequestSound(number, x, y);
}

// TGameObject -----------------------------------------------------------------

TGameObject::TGameObject(int32_t x, int32_t y) : PosX(float(x)), PosY(float(y)) {}

TGameObject::~TGameObject() = default;

void TGameObject::SetState(uint8_t state, int32_t steps) {
  OldState = State;
  State = state;
  Progress = 0;
  int32_t duration = steps;
  if (duration == 0) duration = state < StateDurationCount ? StateDurations[state] : -1;
  if (duration < 0) return;  // this state keeps the countdown it has
  StepsLeft = duration;
  ProgressStep = StepsLeft != 0 ? 1.0f / float(StepsLeft) : 0.0f;
}

void TGameObject::Step() { ReportError("TGameObject.Step: Unknown state"); }

void TGameObject::DoDraw() {}

void TGameObject::Die() { Dead = 1; }

void TGameObject::DoStand() {
  if (StepsLeft == 0) Die();
}

void TGameObject::PlaySound() { ReportMessage("TGameObject.PlaySound: Sound not provided"); }

void TGameObject::PlaySample(int32_t number) { RequestSound(number, PosX, PosY); }

// The frame every Step shares: nothing once dead, else the countdown first,
// so a state of N steps sees StepsLeft N - 1 ... 0.
static bool CountDown(TGameObject& o) {
  if (o.Dead) return false;
  if (o.StepsLeft > 0) {
    --o.StepsLeft;
    o.Progress += o.ProgressStep;
  }
  return true;
}

// TMoving ---------------------------------------------------------------------

TMoving::TMoving(int32_t x, int32_t y, uint8_t code) : TGameObject(x, y) {
  MyType = TypeMoving;
  x0 = x1 = x;
  y0 = y1 = y;
  CellCode = code;
  SetCellImage(x, y, 0);
  SetDirect(MapCells[x][y].cDirect);
  EnterCell(x, y);
}

TMoving::~TMoving() {
  // An object is always out of the grid before it is freed; should one not
  // be, the grid must not keep pointing at it.
  const int32_t xs[2] = {x0, x1}, ys[2] = {y0, y1};
  for (int32_t x : xs)
    for (int32_t y : ys)
      if (InGrid(x, y) && MapCells[x][y].cObject == this) MapCells[x][y].cObject = nullptr;
}

void TMoving::Step() {
  if (!CountDown(*this)) return;
  switch (State) {
    case StateRest: DoStand(); break;
    case StateMove: DoMove(); break;
    default: ReportError("TMoving.Step: Unknown state");
  }
}

void TMoving::DoDraw() {
  if (!MapSprite) return;
  int32_t slot = SlotNone;
  if (MyType == TypeBomb1) {
    slot = SlotBomb;
  } else if (MyType == TypeBomb2) {
    slot = SlotRemoteBomb;
  } else {
    ReportError("TMoving.DoDraw: unknown property MyType");
  }
  MapSprite->SetTextureSlot(slot);
  MapSprite->PlaceRotated(PosY, PosX, 1, 1, 0);
  MapSprite->Render();
}

void TMoving::DoStand() {
  if (!NextAction()) OnStop();
}

void TMoving::ChangeState(uint8_t state, int32_t steps) {
  SetState(state, steps);
  if (state == StateRest || state == StateDead || state == 11 || state == StateHurt)
    SetDirect(DirNone);
}

uint8_t TMoving::MoveDirect() { return DirectionOf(x1 - x0, y1 - y0); }

void TMoving::StartMove(int32_t dx, int32_t dy) {
  x1 = x0 + dx;
  y1 = y0 + dy;
  StepX = float(dx) * ProgressStep;
  StepY = float(dy) * ProgressStep;
  PosX = float(x0);
  PosY = float(y0);
  EnterCell(x1, y1);
  SetDirect(MoveDirect());
}

void TMoving::Move(int32_t dx, int32_t dy, int32_t steps) {
  ChangeState(StateMove, steps);
  StartMove(dx, dy);
}

bool TMoving::TryToMove(int32_t dx, int32_t dy) {
  const int32_t x = x0 + dx, y = y0 + dy;
  if (!InField(x, y) || MapCells[x][y].cType != 0) return false;
  Move(dx, dy, 18);
  return true;
}

void TMoving::EnterCell(int32_t x, int32_t y) {
  if (!InGrid(x, y)) return;
  SetCellType(x, y, CellCode);
  MapCells[x][y].cObject = this;
}

void TMoving::LeaveCell(int32_t x, int32_t y) {
  if (!InGrid(x, y)) return;
  TMapCell& cell = MapCells[x][y];
  if (cell.cObject != this) return;  // someone else holds it now
  SetCellType(x, y, 0);
  cell.cObject = nullptr;
  cell.cDirect = DirNone;
  WakeAround(x, y, Direct);
}

void TMoving::PlaceReflection() {
  if (!InGrid(x0, y0)) return;
  TMapCell& cell = MapCells[x0][y0];
  if (cell.cObject == nullptr || cell.cObject == this) {
    SetCellImage(x0, y0, CellCode);
    SetCellType(x0, y0, CellCode);
    cell.cObject = nullptr;
    return;
  }
  if (cell.cObject->MyType == TypeExpl) return;  // lost in the blast
  ReportError("Can't place reflection on map!");
  ReportError("    Self : " + ClassName());
  ReportError("    Cell : " + cell.cObject->ClassName());
}

void TMoving::RemoveFromMap() {
  ClearOwnCell(*this, x0, y0);
  ClearOwnCell(*this, x1, y1);
}

void TMoving::DoMove() {
  PosX += StepX;
  PosY += StepY;
  if (StepsLeft != 0) return;
  LeaveCell(x0, y0);
  x0 = x1;
  y0 = y1;
  if (!NextAction()) OnStop();
}

bool TMoving::NextAction() { return false; }

void TMoving::OnStop() { ChangeState(StateRest, 0); }

void TMoving::Explode() {
  const bool registered = (InGrid(x0, y0) && MapCells[x0][y0].cObject == this) ||
                          (InGrid(x1, y1) && MapCells[x1][y1].cObject == this);
  if (registered) ReportError(ClassName() + ".Explode error: object reflection found");
  Explosion(x0, y0, 0, BlastPlain);
  if (x1 != x0 || y1 != y0) Explosion(x1, y1, 0, BlastPlain);
}

void TMoving::SetDirect(uint8_t d) {
  PrevDirect = Direct;
  Direct = d;
}

TLife::~TLife() {
  if (MapPlayer == this) MapPlayer = nullptr;
}

// Hit tests ---------------------------------------------------------------------

bool LifeMustDie(int32_t x, int32_t y, float threshold) {
  if (!InField(x, y)) return false;
  TGameObject* o = MapCells[x][y].cObject;
  auto* p = o && o->MyType == TypePlayer ? dynamic_cast<TMoving*>(o) : nullptr;
  if (!p) return false;
  if (p->x1 == x && p->y1 == y) return true;
  if (p->x0 == x && p->y0 == y) {
    if (p->x0 == p->x1 && p->y0 == p->y1) return true;
    return p->Progress <= threshold;
  }
  ReportError("GameObjects.LifeMustDie error: strange TLife x and y");
  ReportCoordinates(x, y, *p);
  return false;
}

float PlayerMustDie(int32_t x, int32_t y) {
  auto* p = InField(x, y) ? dynamic_cast<TMoving*>(MapCells[x][y].cObject) : nullptr;
  if (!p) {
    // Nothing registered there: no Nibbit to weigh.
    ReportError("GameObjects.PlayerMustDie: strange Player.x and Player.y");
    ReportError("x=" + IntToText(x) + "; y=" + IntToText(y) + "; p=nil;");
    return 0;
  }
  if (p->x1 == x && p->y1 == y) return 1;
  if (p->x0 == x && p->y0 == y) {
    if (p->x0 == p->x1 && p->y0 == p->y1) return 1;
    return 1 - p->Progress;
  }
  ReportError("GameObjects.PlayerMustDie: strange Player.x and Player.y");
  ReportCoordinates(x, y, *p);
  return 0;
}

//-----------------------------------------------------------------------------
// [SECTION] Falling and pushed objects
//-----------------------------------------------------------------------------

namespace {

// One try of WakeAround: a fall of the thing at the offset, a slide of it
// towards Dx, or a pair slide of it and the thing on top of it.
enum class TWake : uint8_t { Fall, Slide, Pair };
struct TWakeTry {
  TWake Kind;
  int32_t Ox, Oy;  // offset of the thing from the freed cell
  int32_t Dx;      // slide direction
};
constexpr int32_t WakeTriesMax = 5;
struct TWakeRow {
  int32_t Count;
  std::array<TWakeTry, WakeTriesMax> Tries;
};

// By the heading of what freed the cell: 0 right, 1 up, 2 left, 3 down /
// 4 none (and any other value).
constexpr std::array<TWakeRow, 4> WakeTable = {{
    {4,
     {{{TWake::Fall, 0, -1, 0},
       {TWake::Pair, -1, 0, +1},
       {TWake::Slide, -1, 0, +1},
       {TWake::Slide, -1, -1, +1}}}},
    {2, {{{TWake::Slide, -1, 0, +1}, {TWake::Slide, +1, 0, -1}}}},
    {4,
     {{{TWake::Fall, 0, -1, 0},
       {TWake::Pair, +1, 0, -1},
       {TWake::Slide, +1, 0, -1},
       {TWake::Slide, +1, -1, -1}}}},
    {5,
     {{{TWake::Fall, 0, -1, 0},
       {TWake::Slide, -1, -1, +1},
       {TWake::Slide, +1, -1, -1},
       {TWake::Slide, -1, 0, +1},
       {TWake::Slide, +1, 0, -1}}}},
}};

bool WakeOne(const TWakeTry& t, int32_t x, int32_t y) {
  const int32_t a = x + t.Ox, b = y + t.Oy;
  switch (t.Kind) {
    case TWake::Fall:
      if (!CanStartFall(a, b)) return false;
      AddToMap(CreateObjectFromCell(a, b));
      return true;
    case TWake::Slide:
      if (!CanStartSlide(a, b, t.Dx)) return false;
      AddToMap(CreateObjectFromCell(a, b));
      return true;
    case TWake::Pair: {
      if (!CanStartSlide(a, b, t.Dx) || !CanStartSlide(a, b - 1, t.Dx)) return false;
      // Both cells hold round things, so both objects are TSliding.
      auto* upper = static_cast<TSliding*>(CreateObjectFromCell(a, b - 1));
      auto* lower = static_cast<TSliding*>(CreateObjectFromCell(a, b));
      // The lower one's side cell is the upper one's target: started last,
      // the upper one keeps it registered, so the lower one's leaving it at
      // the end of the roll does not free the cell the upper one lands in.
      lower->StartSlide(t.Dx);
      upper->StartSlide(t.Dx);
      AddToMap(lower);
      AddToMap(upper);
      return true;
    }
  }
  return false;
}

}  // namespace

void WakeAround(int32_t x, int32_t y, uint8_t dir) {
  const TWakeRow& row = WakeTable[dir <= DirLeft ? dir : DirDown];
  for (int32_t i = 0; i < row.Count; ++i)
    if (WakeOne(row.Tries[size_t(i)], x, y)) return;
}

TPushing* CreateObjectFromCell(int32_t x, int32_t y) {
  if (!InField(x, y)) {
    ReportError("Unknown cType of cell");
    return nullptr;
  }
  switch (MapCells[x][y].cType) {
    case CellBomb: return new TBomb1(x, y);
    case CellRemoteBomb: return new TBomb2(x, y);
    case CellDroplet: return new TStone(x, y);
    case CellDiamond: return new TDiamond(x, y);
    default: ReportError("Unknown cType of cell"); return nullptr;
  }
}

// TPushing --------------------------------------------------------------------

void TPushing::Step() {
  if (!CountDown(*this)) return;
  switch (State) {
    case StateRest: DoStand(); break;
    case StateMove: DoMove(); break;
    case StatePushed: DoPushed(); break;
    default: ReportError("TPushing.Step: Unknown state");
  }
}

void TPushing::StartPushed(int32_t dx, int32_t dy) {
  ChangeState(StatePushed, 0);
  StartMove(dx, dy);
}

void TPushing::DoPushed() { TMoving::DoMove(); }

// TSliding --------------------------------------------------------------------

void TSliding::Step() {
  if (!CountDown(*this)) return;
  switch (State) {
    case StateRest: DoStand(); break;
    case StateSlide: DoSlide(); break;
    case StatePushed: DoPushed(); break;
    case StateFall: DoFall(); break;
    default: ReportError("TSliding.Step: Unknown state");
  }
}

uint8_t TSliding::MoveDirect() {
  const int32_t dx = x1 - x0, dy = y1 - y0;
  return dx != 0 && dy != 0 ? DirectionOf(dx, 0) : DirectionOf(dx, dy);
}

void TSliding::RemoveFromMap() {
  ClearOwnCell(*this, x0, y0);
  ClearOwnCell(*this, x1, y0);
  ClearOwnCell(*this, x1, y1);
}

bool TSliding::NextAction() {
  if (HitBelow()) return true;
  // Caught by a blast it set off itself (Nibbit dying under it): it is out
  // of the grid and must not claim another cell.
  if (Dead) return true;
  return StartFall() || TrySlide(-1) || TrySlide(+1);
}

void TSliding::OnStop() {
  PlaceReflection();
  Die();
}

bool TSliding::CanSlide(int32_t dx) {
  if (!InField(x0, y0) || !InField(x0 + dx, y0 + 1)) return false;
  const TMapCell& support = MapCells[x0][y0 + 1];
  if (!IsSlipperyTop(support.cType)) return false;
  if (MapCells[x0 + dx][y0].cType != 0) return false;
  const TMapCell& low = MapCells[x0 + dx][y0 + 1];
  if (low.cType == 0) return true;
  // The support itself rolls that way: follow it.
  return low.cObject != nullptr && low.cObject == support.cObject &&
         dynamic_cast<TSliding*>(low.cObject) != nullptr;
}

void TSliding::StartSlide(int32_t dx) {
  Move(dx, 1, 36);
  EnterCell(x1, y0);
  ChangeState(StateSlide, 0);
}

bool TSliding::StartFall() {
  if (!InField(x0, y0 + 1) || MapCells[x0][y0 + 1].cType != 0) return false;
  ChangeState(StateFall, 18);
  StartMove(0, 1);
  return true;
}

bool TSliding::TrySlide(int32_t dx) {
  if (!CanSlide(dx)) return false;
  StartSlide(dx);
  return true;
}

void TSliding::DoFall() {
  PosY += StepY;
  if (StepsLeft != 0) return;
  LeaveCell(x0, y0);
  x0 = x1;
  y0 = y1;
  if (!InField(x0, y0 + 1) || MapCells[x0][y0 + 1].cType != 0) PlaySound();
  if (!NextAction()) OnStop();
}

void TSliding::DoSlide() {
  // A quarter circle of one cell round the support's cell, pi/72 a step.
  constexpr double StepAngle = 0.0436332313;
  const int32_t s = StepsLeft;
  const double a = StepX >= 0 ? (s + 36) * StepAngle : (-s - 36) * StepAngle;
  PosX = float(x0 + std::sin(a));
  PosY = float(y1 + std::cos(a));
  if (s == 18) {
    LeaveCell(x0, y0);
    SetDirect(DirDown);
    return;
  }
  if (s != 0) return;
  LeaveCell(x1, y0);
  x0 = x1;
  y0 = y1;
  if (!InField(x0, y0 + 1) || MapCells[x0][y0 + 1].cType != 0) PlaySound();
  if (!NextAction()) OnStop();
}

bool TSliding::HitBelow() {
  if (Direct != DirDown || !InField(x0, y0 + 1)) return false;
  TMapCell& below = MapCells[x0][y0 + 1];
  switch (below.cType) {
    case CellJawz:
    case CellBomb:
    case CellRemoteBomb:
    case CellMine: Smash(BlastPlain); return true;
    case CellLookie: Smash(BlastLookie); return true;
    case CellNibbit: {
      const float h = PlayerMustDie(x0, y0 + 1);
      if (auto* life = dynamic_cast<TLife*>(below.cObject)) {
        life->Hurt(this, h);
        if (life->State == StateRest) life->ChangeState(StateHurt, 0);
      }
      return false;  // it then rests on him
    }
    default: return false;
  }
}

void TSliding::Smash(uint8_t kind) {
  TMapCell& below = MapCells[x0][y0 + 1];
  TGameObject* r = below.cObject;
  if (r) {
    Die();
    RemoveFromMap();
    r->Die();
    if (auto* m = dynamic_cast<TMoving*>(r)) {
      m->RemoveFromMap();
      m->Explode();
    }
    return;
  }
  // A Bomb, Remote Bomb or Mine at rest: its cell blows up, and this thing,
  // in the blast area, with it.
  SetCellType(x0, y0 + 1, 0);
  Explosion(x0, y0 + 1, 0, kind);
}

// TStone ----------------------------------------------------------------------

TStone::TStone(int32_t x, int32_t y) : TSliding(x, y, CellDroplet) {
  // The wobble of the Droplet that rested here ends when it moves again.
  if (TGameObject* wobble = MapCells[x][y].cOverlay) wobble->Die();
  MyType = TypeStone;
}

void TStone::DoDraw() {
  if (!MapSprite) return;
  if (State == StateFall && y1 > y0) {
    // Stretched with its trail: 1 x 2 cells, half a cell higher.
    int32_t slot = SlotDrop + 3, half = 4;
    if (OldState != StateFall) {
      const int32_t v = std::clamp(int32_t(6 * Progress) + 1, 1, 6);
      slot = SlotDrop + (v + 1) / 2;
      half = v % 2 == 1 ? 3 : 4;
    }
    MapSprite->SetTextureSlot(slot);
    MapSprite->SetTexHalf(half);
    MapSprite->PlaceRotated(PosY - 0.5f, PosX, 1, 2, 0);
    MapSprite->Render();
    MapSprite->SetTexHalf(0);
    return;
  }
  MapSprite->SetTextureSlot(SlotDrop);
  MapSprite->PlaceRotated(PosY, PosX, 1, 1, 0);
  MapSprite->Render();
}

void TStone::OnStop() {
  if (Dead) return;
  PlaceReflection();
  Dead = 1;
  AddToMap(new TTransformingStone(x0, y0));
}

void TStone::PlaySound() { PlaySample(SampleDropletLands); }

// TDiamond --------------------------------------------------------------------

namespace {
// The frame 0..14 a resting Diamond shows now (the map view's rule).
int32_t DiamondFrameOf(int32_t phase) {
  int64_t t = (int64_t(phase) + int64_t(StepCounter)) % 64;
  if (t < 0) t += 64;
  return int32_t(double(t) / 64.0 * 15.0);
}
}  // namespace

TDiamond::TDiamond(int32_t x, int32_t y) : TSliding(x, y, CellDiamond) {
  MyType = TypeDiamond;
  Phase = DiamondFrameOf(MapCells[x][y].cPhase);
}

int32_t TDiamond::Frame() {
  int32_t f = int32_t(Progress * 15) + Phase;
  if (f >= 15) f -= 15;
  return std::clamp(f, 0, 14);
}

void TDiamond::DoDraw() {
  if (!MapSprite) return;
  MapSprite->SetTextureSlot(SlotDiamond + Frame());
  MapSprite->PlaceRotated(PosY, PosX, 1, 1, 0);
  MapSprite->Render();
}

void TDiamond::OnStop() {
  if (Dead) return;
  PlaceReflection();
  Dead = 1;
  // The resting Diamond keeps turning from the frame it was woken at.
  MapCells[x0][y0].cPhase = int32_t(int64_t(double(Phase) / 15.0 * 64.0) - int64_t(StepCounter));
}

void TDiamond::PlaySound() { PlaySample(SampleDiamondLands); }

// TBomb1 ----------------------------------------------------------------------

TBomb1::TBomb1(int32_t x, int32_t y) : TPushing(x, y, CellBomb) { MyType = TypeBomb1; }

bool TBomb1::TryFall() { return TryToMove(0, 1); }

bool TBomb1::NextAction() { return TryFall(); }

void TBomb1::OnStop() {
  auto settle = [this] {
    Dead = 1;
    PlaceReflection();
  };
  if (Direct != DirDown) {  // pushed, or never moved
    settle();
    return;
  }
  if (InField(x0, y0 + 1)) {
    TMapCell& below = MapCells[x0][y0 + 1];
    if (below.cType == CellExplosion) {
      settle();
      return;
    }
    if (below.cObject && below.cObject->MyType == TypePlayer) {
      if (auto* life = dynamic_cast<TLife*>(below.cObject)) {
        if (IsOpposite(life->MoveDirect(), DirDown)) {
          // He climbs up into it: certain death.
          settle();
          life->Hurt(this, 1000);
        } else {
          settle();
          life->Hurt(this, PlayerMustDie(x0, y0 + 1));
          if (life->Direct == DirNone) life->ChangeState(StateHurt, 0);
        }
        return;
      }
    }
  }
  Dead = 1;
  RemoveFromMap();
  Explosion(x0, y0, 0, BlastPlain);
}

// TBomb2 ----------------------------------------------------------------------

TBomb2::TBomb2(int32_t x, int32_t y) : TPushing(x, y, CellRemoteBomb) { MyType = TypeBomb2; }

void TBomb2::OnStop() {
  Dead = 1;
  PlaceReflection();
}

// TBomb3 ----------------------------------------------------------------------

TBomb3::TBomb3(int32_t x, int32_t y) : TMoving(x, y, CellMine) {
  MyType = TypeBomb3;
  ChangeState(StateRest, 72);
  SetDirect(DirNone);
}

void TBomb3::DoStand() {
  TMapCell& cell = MapCells[x0][y0];
  if (cell.cObject != this && MapPlayer && !(MapPlayer->x1 == x0 && MapPlayer->y1 == y0)) {
    SetCellType(x0, y0, CellMine);
    cell.cObject = this;
  }
  if (StepsLeft != 0) return;
  RemoveFromMap();
  Dead = 1;
  Explosion(x0, y0, 0, BlastPlain);
}

void TBomb3::DoDraw() {
  if (!MapSprite) return;
  MapSprite->SetTextureSlot(SlotTimeBomb + std::clamp(int32_t(Progress * 16), 0, 15));
  MapSprite->SetSizeCells(1, 1);
  MapSprite->PlaceAligned(4, 0, float(y0), float(x0));
  MapSprite->Render();
}

//-----------------------------------------------------------------------------
// [SECTION] Explosions and transient objects
//-----------------------------------------------------------------------------

uint8_t TerminalUsed = 0;

void Explosion(int32_t x, int32_t y, int32_t delay, uint8_t kind) {
  if (delay > 0) {
    AddToMap(new TTimer(x, y, delay, kind));
    return;
  }
  RequestSound(SampleExplosion, float(x), float(y));
  const int32_t left = std::max(0, x - 1), right = std::min(MapWidth - 1, x + 1);
  const int32_t top = std::max(0, y - 1), bottom = std::min(MapHeight - 1, y + 1);
  for (int32_t i = top; i <= bottom; ++i) {
    for (int32_t j = left; j <= right; ++j) {
      TMapCell& cell = MapCells[j][i];
      if (IsBlastProof(cell.cType)) continue;
      switch (cell.cType) {
        case CellThundercloud:
        case CellExplosion:
        case CellDroplet:
        case CellDiamond: ClearCell(j, i, false); break;
        case CellJawz:
        case CellLookie:
        case CellBomb:
        case CellRemoteBomb:
        case CellMine: ClearCell(j, i, true); break;
        case CellNibbit: {
          const float h = PlayerMustDie(j, i);
          auto* life = dynamic_cast<TLife*>(cell.cObject);
          if (!(h > 0.7) || !life) break;  // spared: the cell burns
          if (EatenObject) EatenObject->Die();
          if (life->x0 != life->x1 || life->y0 != life->y1) {
            // Pulled back whole into the blasted cell.
            life->RemoveFromMap();
            life->x0 = life->x1 = j;
            life->y0 = life->y1 = i;
            life->PosX = float(j);
            life->PosY = float(i);
            life->EnterCell(j, i);
          }
          life->Hurt(nullptr, h);
          life->ChangeState(StateHurt, 0);
          continue;  // no burning cell over Nibbit
        }
        case CellExit:
          if (MapPlayer && MapPlayer->x1 == j && MapPlayer->y1 == i) continue;
          break;
        default: break;
      }
      AddToMap(new TExpl(j, i, kind));
    }
  }
}

void ClearCell(int32_t x, int32_t y, bool withFuse) {
  TMapCell& cell = MapCells[x][y];
  if (cell.cOverlay) cell.cOverlay->Die();
  int32_t fx = x, fy = y;
  uint8_t kind = BlastPlain;
  if (TGameObject* o = cell.cObject) {
    fx = RoundToCell(o->PosX);
    fy = RoundToCell(o->PosY);
    if (auto* m = dynamic_cast<TMoving*>(o)) {
      m->RemoveFromMap();
      if (m->CellCode == CellLookie) kind = BlastLookie;
    } else {
      cell.cObject = nullptr;  // never happens: only grid objects register
    }
    o->Die();
  }
  if (withFuse) AddToMap(new TTimer(fx, fy, ChainDelay, kind));
}

void SetOffRemoteBombs() {
  std::vector<std::pair<int32_t, int32_t>> bombs;
  for (int32_t y = 0; y < MapHeight; ++y)
    for (int32_t x = 0; x < MapWidth; ++x)
      if (MapCells[x][y].cType == CellRemoteBomb && int32_t(bombs.size()) < MaxRemoteBombs)
        bombs.emplace_back(x, y);
  if (int32_t(bombs.size()) > MaxRemoteBombs - 1) ReportError("Bomb count is above maximal value");
  for (const auto& [x, y] : bombs) Explosion(x, y, int32_t(Random(30)), BlastPlain);
  if (!bombs.empty()) TerminalUsed = 1;
}

// TExpl -----------------------------------------------------------------------

TExpl::TExpl(int32_t x, int32_t y, uint8_t kind) : TMoving(x, y, CellExplosion) {
  SetDirect(DirNone);
  MyType = TypeExpl;
  IsLookie = kind;
  ChangeState(StateRest, ChainDelay);
  AddToMap(new TSmoke(x, y, 1));
}

void TExpl::DoStand() {
  if (StepsLeft != 0) return;
  Die();
  if (IsLookie == 1 && MapCells[x0][y0].cType != CellDiamond) AddToMap(new TDiamond(x0, y0));
}

void TExpl::Die() {
  RemoveFromMap();
  // The burning cell had taken Nibbit's registration over: give it back.
  if (MapPlayer && MapPlayer->State != StateDead && MapPlayer->x0 == x0 && MapPlayer->y0 == y0 &&
      MapPlayer->Direct == DirNone)
    MapPlayer->EnterCell(x0, y0);
  Dead = 1;
}

void TExpl::DoDraw() {
  if (!MapSprite) return;
  const double done = 1.0 - double(StepsLeft) / ChainDelay;
  MapSprite->SetSizeCells(1, 1);
  MapSprite->PlaceAligned(4, 0, PosY, PosX);
  if (IsLookie != 1) {
    MapSprite->SetTextureSlot(SlotExplo + std::clamp(int32_t(done * 13), 0, 12));
    MapSprite->SetStateBlock(BlockAlphaTexture);
    MapSprite->SetTextureFactor(uint32_t(std::clamp(int32_t(Progress * 255), 0, 255)) << 24 |
                                0xFFFFFFu);
    MapSprite->Render();
    return;
  }
  const double p = Progress;
  const uint32_t oldColor = MapSprite->QuadColor();
  const int32_t oldBlock = MapSprite->StateBlock();
  MapSprite->SetTextureSlot(SlotDiamond + std::clamp(int32_t(done * 14), 0, 14));
  MapSprite->SetQuadColor(ColorOf(0.11 + (1 - 0.11) * p, 0.40 + (1 - 0.40) * p, 1.0, 0.7 * p));
  MapSprite->SetStateBlock(BlockTintedFadingTexture);
  MapSprite->Render();
  MapSprite->SetStateBlock(oldBlock);
  MapSprite->SetQuadColor(oldColor);
}

// TTimer ----------------------------------------------------------------------

TTimer::TTimer(int32_t x, int32_t y, int32_t delay, uint8_t kind) : TGameObject(x, y) {
  MyType = TypeTimer;
  TimerX = x;
  TimerY = y;
  Kind = kind;
  SetState(StateRest, delay);
  Visible = 0;
}

void TTimer::Step() {
  if (!CountDown(*this)) return;
  if (State == StateRest)
    DoStand();
  else
    ReportError("TTimer.Step: Unknown state");
}

void TTimer::DoStand() {
  if (StepsLeft != 0) return;
  if (InField(TimerX, TimerY)) {
    // Whatever settled here meanwhile is wiped before the blast.
    SetCellImage(TimerX, TimerY, 0);
    SetCellType(TimerX, TimerY, 0);
  }
  if (Kind == BlastPlain || Kind == BlastLookie) Explosion(TimerX, TimerY, 0, Kind);
  Dead = 1;
}

// TEated ----------------------------------------------------------------------

TEated::TEated(int32_t x, int32_t y, int32_t towardX, int32_t towardY, float shift, float squeeze,
               uint8_t code)
    : TVisualObject(x, y) {
  MyType = TypeEated;
  AtX = x;
  AtY = y;
  TowardX = towardX;
  TowardY = towardY;
  Shift = shift;
  Squeeze = squeeze;
  Code = code;
  SetCellImage(x, y, 0);
  SetCellType(x, y, 0);  // free for the rules at once
  SetState(StateRest, 15);
}

TEated::~TEated() {
  if (EatenObject == this) EatenObject = nullptr;
}

void TEated::Step() {
  if (!CountDown(*this)) return;
  if (State == StateRest)
    DoStand();
  else
    ReportError("TEated.Step: Unknown state");
}

void TEated::DoStand() {
  const bool licking = MapPlayer && MapPlayer->State == PlayerLicking;
  if (StepsLeft == 12) {
    if (licking) {
      PlaySample(SampleLick);
    } else if (Code == CellCloud) {
      PlaySample(PresentationRandom() < 0.5 ? SampleCloud0 : SampleCloud1);
    } else if (Code == CellThundercloud || Code == CellMine) {
      PlaySample(SampleCloud0);
    } else if (Code == CellDiamond) {
      PlaySample(SampleDiamondEaten);
    }
  }
  if (StepsLeft != 0) return;
  switch (Code) {
    case CellCloud:
      if (licking)
        AddToMap(new TSmoke(AtX + TowardX, AtY + TowardY, 0));
      else
        AddToMap(new TSmoke(AtX, AtY, 0));
      break;
    case CellMine:
      if (CurrentGame) CurrentGame->SetBombs(CurrentGame->Bombs + 1);
      break;
    case CellDiamond:
      if (!CurrentGame) break;
      if (CurrentGame->DiamondsLeft >= 1) {
        CurrentGame->SetDiamondsLeft(CurrentGame->DiamondsLeft - 1);
        CurrentGame->AddScore(10);
      } else {
        CurrentGame->AddScore(20);
      }
      break;
    case CellQuestion:
      if (MapPlayer) MapPlayer->QuestionPending = 1;
      break;
    default: break;
  }
  if (!MapCells[AtX][AtY].cObject) SetCellType(AtX, AtY, 0);
  WakeAround(AtX, AtY, DirNone);
  Die();
}

void TEated::Die() {
  Dead = 1;
  if (EatenObject == this) EatenObject = nullptr;
}

void TEated::DoDraw() {
  if (!MapSprite) return;
  const float t = Progress;
  float sx = 0, sy = 0;
  std::array<float, 8> d{};  // dx0, dy0, dx1, dy1, dx2, dy2, dx3, dy3
  switch (DirectionOf(TowardX, TowardY)) {
    case DirRight:
      sx = t * Shift;
      d[2] = d[6] = t * Squeeze;
      break;
    case DirUp:
      sy = -t * Shift;
      d[5] = d[7] = t * Squeeze;
      break;
    case DirLeft:
      sx = -t * Shift;
      d[0] = d[4] = -t * Squeeze;
      break;
    case DirDown:
      sy = t * Shift;
      d[1] = d[3] = -t * Squeeze;
      break;
    default: break;
  }
  MapSprite->SetCellTexture(Code, AtX, AtY);
  MapSprite->SetSizeCells(1, 1);
  MapSprite->PlaceAligned(4, 0, PosY + sy, PosX + sx);
  MapSprite->Deform(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
  MapSprite->Render();
  MapSprite->ResetTexCoords();
}

// TSmoke ----------------------------------------------------------------------

TSmoke::TSmoke(int32_t x, int32_t y, uint8_t kind) : TVisualObject(x, y) {
  MyType = TypeSmoke;
  AtX = x;
  AtY = y;
  Kind = kind;
  if (kind == 0) {
    Count = 5;
    Spread(72);
  } else {
    Count = 3;
    Spread(144 - int32_t(PresentationRandom(20)));
  }
}

void TSmoke::Spread(int32_t steps) {
  for (int32_t i = 0; i < Count; ++i) {
    TPuff& p = Puffs[size_t(i)];
    p.x = float((PresentationRandom() - 0.5) * 0.5 + AtX);
    p.y = float((PresentationRandom() - 0.5) * 0.5 + AtY);
    p.vx = float((PresentationRandom() - 0.5) * 0.01);
    p.vy = float((PresentationRandom() - 0.5) * 0.01);
  }
  SetState(StateDrift, steps);
}

void TSmoke::Step() {
  if (!CountDown(*this)) return;
  if (State == StateDrift)
    Drift();
  else
    ReportError("TSmoke.Step: Unknown state");
}

void TSmoke::Drift() {
  if (StepsLeft <= 0) {
    Die();
    return;
  }
  for (int32_t i = 0; i < Count; ++i) {
    Puffs[size_t(i)].x += Puffs[size_t(i)].vx;
    Puffs[size_t(i)].y += Puffs[size_t(i)].vy;
  }
}

void TSmoke::DoDraw() {
  if (!MapSprite) return;
  const uint32_t oldColor = MapSprite->QuadColor();
  const int32_t oldBlock = MapSprite->StateBlock();
  // The puffs fade by their colour's alpha: the block that scales the
  // texture's alpha by it.
  MapSprite->SetStateBlock(BlockFadingTexture);
  const double p = Progress;
  for (int32_t i = 0; i < Count; ++i) {
    const TPuff& puff = Puffs[size_t(i)];
    if (Kind == 0) {
      MapSprite->SetTextureSlot(SlotCloud);
      MapSprite->SetSizeCells(1, 1);
      MapSprite->SetQuadColor(ColorOf(1, 1, 1, (1 - p) * 0.25));
    } else {
      const float side = float(1 + 0.25 * p);
      MapSprite->SetTextureSlot(SlotExploCloud);
      MapSprite->SetSizeCells(side, side);
      MapSprite->SetQuadColor(ColorOf(1, 1, 1, 1 - p));
    }
    MapSprite->PlaceAligned(4, 0, puff.y, puff.x);
    MapSprite->Render();
  }
  MapSprite->SetStateBlock(oldBlock);
  MapSprite->SetQuadColor(oldColor);
}

// TTransformingStone ----------------------------------------------------------

TTransformingStone::TTransformingStone(int32_t x, int32_t y) : TVisualObject(x, y) {
  MyType = TypeTransformingStone;
  AtX = x;
  AtY = y;
  SetCellImage(x, y, 0);  // the wobble is drawn instead
  MapCells[x][y].cOverlay = this;
  SetState(StateRest, 150);
}

TTransformingStone::~TTransformingStone() {
  if (InGrid(AtX, AtY) && MapCells[AtX][AtY].cOverlay == this)
    MapCells[AtX][AtY].cOverlay = nullptr;
}

void TTransformingStone::Step() {
  if (!CountDown(*this)) return;
  if (State == StateRest)
    DoStand();
  else
    ReportError("TTransformingStone.Step: Unknown state");
}

void TTransformingStone::DoStand() {
  if (StepsLeft != 0) return;
  Die();
  // Only a cell that is still a Droplet gets its picture back.
  if (MapCells[AtX][AtY].cType == CellDroplet) SetCellImage(AtX, AtY, CellDroplet);
  MapCells[AtX][AtY].cDirect = DirNone;
}

void TTransformingStone::Die() {
  Dead = 1;
  if (MapCells[AtX][AtY].cOverlay == this) MapCells[AtX][AtY].cOverlay = nullptr;
}

void TTransformingStone::DoDraw() {
  if (!MapSprite) return;
  const float s = float(std::sin(Age * 0.12) * (StepsLeft / 150.0) * 0.15);
  MapSprite->SetTextureSlot(SlotDrop);
  MapSprite->PlaceRotated(PosY, PosX, 1 + s, 1 - s / 2, 0);
  MapSprite->Render();
}
