// uGameObjects, player: TPlayer, Nibbit and his rules.
#include <algorithm>
#include <cmath>

#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uInput.h"
#include "core/uSamples.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "game/uGameHost.h"
#include "game/uGameObjects.h"
#include "game/uMap.h"
#include "render/uFonts.h"

namespace {

// The right panel of the game screen sits at the bottom-right corner (208 x
// 64 pixels when no screen says where); a hint's "##n" blinks one of its
// four zones.
constexpr int32_t PanelRightWidth = 208;
constexpr int32_t PanelRightHeight = 64;
constexpr TPanelZone PanelZones[4] = {
    {1, 7, 26, 107},    // 1 zoom control
    {1, 36, 26, 107},   // 2 speed control
    {110, 7, 26, 92},   // 3 sound volume control
    {110, 36, 26, 92},  // 4 music volume control
};

constexpr const char* EmptyHint =
    "Error question\nError question\nError question\nError question\nError question";

// A step in place: Nibbit faces the Terminal without leaving his cell.
constexpr float InPlaceStep = 0.00000000001f;

bool KeyHeld(uint8_t scan) { return Keyboard && Keyboard->IsKeyDown(scan); }
bool KeyPressed(uint8_t scan) { return Keyboard && Keyboard->WasKeyPressed(scan); }

uint8_t ArrowOf(uint8_t dir) {
  switch (dir) {
    case DirRight: return ScanRight;
    case DirUp: return ScanUp;
    case DirLeft: return ScanLeft;
    case DirDown: return ScanDown;
    default: return 0;
  }
}

// Directions a pipe lets Nibbit through, as a bit per direction.
uint8_t PipeDirections(uint8_t code, uint8_t orientation) {
  switch (code) {
    case CellPipe4:
    case CellGravPipe4: return 0x0F;
    case CellPipe2:
    case CellGravPipe2:
      // Along the pipe's axis; a two-way pipe without orientation has no
      // axis and lets nothing through.
      if (orientation == DirRight || orientation == DirLeft)
        return (1 << DirRight) | (1 << DirLeft);
      if (orientation == DirUp || orientation == DirDown) return (1 << DirUp) | (1 << DirDown);
      return 0;
    case CellPipe1:
    case CellGravPipe1: return orientation < 4 ? uint8_t(1 << orientation) : 0;
    default: return 0;
  }
}

}  // namespace

TPlayer::TPlayer(int32_t x, int32_t y) : TLife(x, y, CellNibbit) {
  MyType = TypePlayer;
  EatenObject = nullptr;
  QuestionPending = 0;
  Health = 1.0f;
}

void TPlayer::Step() {
  if (Dead) return;
  // Counts below 0 while standing: the drawing reads how long he stood.
  --StepsLeft;
  Progress += ProgressStep;
  switch (State) {
    case StateRest: DoStand(); break;
    case StateMove: DoMove(); break;
    case StateDead: break;
    case StatePushed: DoPush(); break;
    case StateTerminal: DoTerminal(); break;
    case StatePipe: DoPipe(); break;
    case StateExiting: DoExiting(); break;
    case StateLick: DoLick(); break;
    case StateMine: DoMine(); break;
    case StateFall: DoFall(); break;
    case StateTalk: DoTalk(); break;
    case StateHurt: DoHurt(); break;
    default: ReportError("TPlayer.Step: Unknown state"); break;
  }
}

void TPlayer::Die() { ReportError("TPlayer.Die: method disabled"); }

void TPlayer::DoStand() {
  if (!ReadInput() && !IsSupported()) StartFall();
}

void TPlayer::ChangeState(uint8_t state, int32_t steps) {
  if (State == StateDead) return;
  TMoving::ChangeState(state, steps);
}

bool TPlayer::NextAction() {
  if (ReadInput()) return true;
  if (IsSupported()) return false;
  StartFall();
  return true;
}

void TPlayer::OnStop() {
  if (State != StateHurt) ChangeState(StateRest, 0);
}

//-----------------------------------------------------------------------------
// [SECTION] Keys
//-----------------------------------------------------------------------------

bool TPlayer::ReadInput() {
  const bool space = KeyHeld(ScanSpace);
  bool up = KeyHeld(ScanUp), down = KeyHeld(ScanDown);
  bool left = KeyHeld(ScanLeft), right = KeyHeld(ScanRight);
  // A newly pressed direction wins over the one he is already going.
  const uint8_t current = ArrowOf(Direct);
  bool result = TryKeys(space, up && current != ScanUp, down && current != ScanDown,
                        left && current != ScanLeft, right && current != ScanRight);
  if (!result) result = TryKeys(space, up, down, left, right);
  if (KeyPressed(ScanLeftCtrl) && State == StateRest) result = StartMine();
  return result;
}

bool TPlayer::TryKeys(bool space, bool up, bool down, bool left, bool right) {
  if (space) {
    return (up && Lick(0, -1)) || (down && Lick(0, 1)) || (left && Lick(-1, 0)) ||
           (right && Lick(1, 0));
  }
  return (up && TryToMove(0, -1)) || (down && TryToMove(0, 1)) || (left && TryToMove(-1, 0)) ||
         (right && TryToMove(1, 0));
}

//-----------------------------------------------------------------------------
// [SECTION] Moving, eating, pushing
//-----------------------------------------------------------------------------

bool TPlayer::IsSupported() {
  if (Gravity == 0) return true;
  if (!InField(x0, y0 + 1)) return true;
  const uint8_t below = MapCells[x0][y0 + 1].cType;
  return below != CellEmpty && below != CellExplosion;
}

void TPlayer::StepIn(int32_t dx, int32_t dy) {
  const int32_t tx = x0 + dx, ty = y0 + dy;
  const TMapCell& cell = MapCells[tx][ty];
  const uint8_t code = cell.cType;
  if (code == CellEmpty) {
    PlaySample(SampleStep);
  } else if (code != CellJawz && code != CellLookie && code != CellExit && !cell.cObject) {
    // Pulled towards Nibbit; pays out when it ends.
    auto* eaten = new TEated(tx, ty, -dx, -dy, 0, 0.5f, code);
    AddToMap(eaten);
    EatenObject = eaten;
  }
  Move(dx, dy, 18);
}

// An unsupported Nibbit cannot walk: the key makes him drop.
bool TPlayer::StepInOrFall(int32_t dx, int32_t dy) {
  if (IsSupported())
    StepIn(dx, dy);
  else
    StartFall();
  return true;
}

bool TPlayer::TryToMove(int32_t dx, int32_t dy) {
  const int32_t tx = x0 + dx, ty = y0 + dy;
  if (!InField(tx, ty)) return false;
  const uint8_t d = DirectionOf(dx, dy);
  TMapCell& cell = MapCells[tx][ty];

  if (TGameObject* o = cell.cObject) {
    switch (o->MyType) {
      case TypeEnemy: {
        auto* enemy = static_cast<TMoving*>(o);
        if (IsOpposite(d, enemy->Direct)) return false;  // it comes towards him
        // How much of the enemy is in the cell.
        const float h = PlayerMustDie(tx, ty);
        if (enemy->Direct != d && h >= 0.5f) {
          Hurt(o, h);
          ChangeState(StateHurt, 0);
          return true;
        }
        return StepInOrFall(dx, dy);
      }
      case TypeExpl:
      case TypeBug:
        Hurt(o, 1.0f);
        ChangeState(StateHurt, 0);
        return true;
      case TypeBomb1:
      case TypeStone:
      case TypeDiamond:
        // Only behind something moving away in the same direction.
        if (static_cast<TMoving*>(o)->Direct == d) return StepInOrFall(dx, dy);
        return false;
      case TypeBomb3: return false;
      default:
        ReportError("TPlayer.TryToMove: unknown Obj.MyType;   Obj.ClassName=\"" + o->ClassName() +
                    "\"");
        return false;
    }
  }

  switch (cell.cType) {
    case CellEmpty:
    case CellMine:
    case CellDiamond: return StepInOrFall(dx, dy);
    case CellCloud:
    case CellThundercloud:
    case CellQuestion: StepIn(dx, dy); return true;
    case CellTerminal:
      if (!IsSupported()) return false;
      SetOffRemoteBombs();
      ChangeState(StateTerminal, 0);
      SetDirect(d);
      StepX = float(dx) * InPlaceStep;
      StepY = float(dy) * InPlaceStep;
      return true;
    case CellExit:
      if (CurrentGame && CurrentGame->DiamondsLeft >= 1) return false;
      if (!IsSupported()) {
        StartFall();
        return true;
      }
      StepIn(dx, dy);
      SetCellType(tx, ty, CellExit);  // stays an Exit while he walks in
      return true;
    default:
      if (IsPipeKind(cell.cType)) return PassPipe(dx, dy);
      return Push(dx, dy);
  }
}

void TPlayer::PlainMove() { TMoving::DoMove(); }

void TPlayer::DoMove() {
  PosX += StepX;
  PosY += StepY;
  if (StepsLeft != 0) return;
  if (MapCells[x1][y1].cImage == CellExit) {
    RemoveFromMap();
    x0 = x1;
    y0 = y1;
    SetCellType(x0, y0, CellExit);
    SetCellImage(x0, y0, CellExit);
    EnterExit();
    return;
  }
  LeaveCell(x0, y0);
  x0 = x1;
  y0 = y1;
  if (QuestionPending == 1)
    ShowQuestion();
  else if (!NextAction())
    OnStop();
}

bool TPlayer::Push(int32_t dx, int32_t dy) {
  const int32_t tx = x0 + dx, ty = y0 + dy;
  const int32_t bx = tx + dx, by = ty + dy;
  if (!InField(tx, ty)) return false;
  const uint8_t code = MapCells[tx][ty].cType;
  const bool pushable = (dx != 0 && IsSidePushable(code)) || (dy != 0 && IsVertPushable(code));
  if (!pushable || !InField(bx, by) || MapCells[bx][by].cType != CellEmpty) return false;
  TPushing* pushed = CreateObjectFromCell(tx, ty);
  if (!pushed) return false;
  AddToMap(pushed);
  pushed->StartPushed(dx, dy);
  // Stepped first from now on, so Nibbit never catches up with it.
  if (MapObjects) MapObjects->AddFirst(pushed);
  MapCells[tx][ty].cObject = nullptr;
  Move(dx, dy, 27);
  ChangeState(StatePushed, 0);
  PlaySample(SamplePush);
  return true;
}

void TPlayer::DoPush() { PlainMove(); }

bool TPlayer::PassPipe(int32_t dx, int32_t dy) {
  const int32_t px = x0 + dx, py = y0 + dy;
  const uint8_t d = DirectionOf(dx, dy);
  const TMapCell& pipe = MapCells[px][py];
  if (d >= 4 || !(PipeDirections(pipe.cType, pipe.cDirect) & (1 << d))) return false;
  const int32_t bx = x0 + 2 * dx, by = y0 + 2 * dy;
  if (!InField(bx, by) || MapCells[bx][by].cType != CellEmpty) return false;
  const bool gravPipe = IsGravPipeKind(pipe.cType);
  Move(2 * dx, 2 * dy, 18);  // two cells; the pipe cell is never entered
  ChangeState(StatePipe, 0);
  PlaySample(SamplePipe);
  if (gravPipe) Gravity = uint8_t(1 - Gravity);
  return true;
}

void TPlayer::DoPipe() { PlainMove(); }

void TPlayer::StartFall() {
  Move(0, 1, 18);
  ChangeState(StateFall, 0);
}

// Nibbit is never hurt by falling.
void TPlayer::DoFall() { PlainMove(); }

//-----------------------------------------------------------------------------
// [SECTION] Terminal, Exit, licking, Mines
//-----------------------------------------------------------------------------

void TPlayer::DoTerminal() {
  if (StepsLeft == 0 && !NextAction()) OnStop();
}

void TPlayer::EnterExit() {
  if (CurrentGame) CurrentGame->AddScore((CurrentGame->LevelIndex + 1) * 100);
  ChangeState(StateExiting, 0);
  PosX = float(x1);
  PosY = float(y1);
  PlaySample(SampleExitEnter);
}

void TPlayer::DoExiting() {
  if (StepsLeft != 0) return;
  if (CurrentGame) CurrentGame->EndGame(1);
  PlaySample(SampleExitLeave);
}

bool TPlayer::Lick(int32_t dx, int32_t dy) {
  if (!InField(x0 + dx, y0 + dy)) return false;
  SetDirect(DirectionOf(dx, dy));
  ChangeState(StateLick, 0);
  return true;
}

void TPlayer::DoLick() {
  if (StepsLeft == 15) {
    const TStep s = StepOf(Direct);
    const int32_t tx = x0 + s.dx, ty = y0 + s.dy;
    if (InField(tx, ty)) {
      const TMapCell& cell = MapCells[tx][ty];
      const uint8_t code = cell.cType;
      const bool edible =
          code == CellCloud || code == CellThundercloud || code == CellMine || code == CellDiamond;
      if (edible && !cell.cObject) {
        auto* eaten = new TEated(tx, ty, -s.dx, -s.dy, 0.5f, 0.8f, code);
        AddToMap(eaten);
        EatenObject = eaten;
      }
    }
  }
  if (StepsLeft == 0) {
    ChangeState(StateRest, 0);
    DoStand();
  }
}

bool TPlayer::StartMine() {
  if (!CurrentGame || CurrentGame->Bombs <= 0) return false;
  ChangeState(StateMine, 0);
  return true;
}

void TPlayer::DoMine() {
  if (StepsLeft != 0) return;
  if (CurrentGame) CurrentGame->SetBombs(CurrentGame->Bombs - 1);
  MapCells[x0][y0].cObject = nullptr;
  AddToMap(new TBomb3(x0, y0));
  // The Mine registered itself; Nibbit takes the cell back until he leaves.
  SetCellType(x0, y0, CellNibbit);
  MapCells[x0][y0].cObject = this;
  SetDirect(DirNone);
  ChangeState(StateRest, 0);
  DoStand();
}

//-----------------------------------------------------------------------------
// [SECTION] Hints
//-----------------------------------------------------------------------------

void TPlayer::ShowQuestion() {
  std::string text;
  if (CurrentMap) {
    for (const TNewQuestion& q : CurrentMap->LevelData.Questions) {
      if (q.x == x0 && q.y == y0) {
        text = q.text;
        break;
      }
    }
  }
  const size_t marker = text.find("##");
  if (marker != std::string::npos) {
    const char n = marker + 2 < text.size() ? text[marker + 2] : '\0';
    if (n >= '1' && n <= '4' && CurrentGame) {
      const TPanelZone& z = PanelZones[n - '1'];
      const int32_t rx = CurrentGame->PanelRightX >= 0 ? CurrentGame->PanelRightX
                                                       : Options.Width - PanelRightWidth;
      const int32_t ry = CurrentGame->PanelRightY >= 0 ? CurrentGame->PanelRightY
                                                       : Options.Height - PanelRightHeight;
      CurrentGame->BlinkRect(rx + z.X, ry + z.Y, z.Height, z.Width);
    }
    text.erase(marker, std::min<size_t>(3, text.size() - marker));
  }
  if (text.empty()) text = EmptyHint;
  HintDuration = 16 * int32_t(text.size());
  if (CurrentGame) CurrentGame->ShowTextPanel(text, HintDuration);
  ChangeState(StateTalk, HintDuration);
  HintText = text;
  LettersShown = 1;
  LastLetterAge = Age;
  QuestionPending = 0;
  LetterChanged = 1;
  SetDirect(DirNone);
}

void TPlayer::DoTalk() {
  const bool cut = KeyPressed(ScanLeft) || KeyPressed(ScanRight) || KeyPressed(ScanUp) ||
                   KeyPressed(ScanDown) || KeyPressed(ScanLeftCtrl);
  // Never cut short during its first 18 steps.
  if (cut && StepsLeft < HintDuration - 18) {
    OnStop();
    return;
  }
  if (StepsLeft > 0) {
    const int32_t n = int32_t(float(HintText.size()) * Progress) + 1;
    if (n != LettersShown) {
      LettersShown = n;
      LastLetterAge = Age;
      LetterChanged = 1;
    }
  }
  if (StepsLeft == 0) OnStop();
}

//-----------------------------------------------------------------------------
// [SECTION] Hurt and death
//-----------------------------------------------------------------------------

void TPlayer::DoHurt() {
  if (StepsLeft != 0) return;
  if (IsSupported())
    ChangeState(StateRest, 0);
  else
    StartFall();
}

void TPlayer::Hurt(TGameObject* source, float amount) {
  // Dead is dead: a second blow must not end the game or explode again.
  if (State == StateDead) return;
  amount *= CurrentGame ? CurrentGame->DamageFactor() : 1.0f;
  PlaySample(SampleHurt);
  float bloodX, bloodY, angle;
  if (source) {
    bloodX = (PosX + source->PosX) / 2 + 0.5f;
    bloodY = (PosY + source->PosY) / 2 + 0.5f;
    angle = VectorAngle(source->PosX - PosX, source->PosY - PosY);
  } else {
    bloodX = float(x0) + 0.5f;
    bloodY = float(y0) + 0.5f;
    angle = NoBloodAngle;
  }
  amount = std::min(amount * 0.25f, 1.01f);
  Health -= amount;
  if (CurrentGame) CurrentGame->SetHeartHealth(Health);
  AddBloodBurst(int32_t(std::nearbyint(amount * 100)), angle, bloodY, bloodX);
  if (Health > 0) return;
  Visible = 0;
  RemoveFromMap();
  ChangeState(StateDead, 0);
  if (CurrentGame) CurrentGame->EndGame(2);
  Explosion(x0, y0, 0, BlastPlain);
  if (CurrentGame)
    CurrentGame->ShowMapLabel("You failed this level", StepsPerSecond, FontYellowMyriad21,
                              StepsPerSecond, PosY, PosX);
}
