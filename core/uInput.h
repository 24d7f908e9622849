// uInput: the per-step keyboard Nibbit reads (DirectInput scan codes, polled
// once per step while a level is played, with its log of key changes), the
// mouse object the window procedure keeps up to date, and helpers on the
// held-key set of the frame. Depends on: platform/Events, D3DApp, uT.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/D3DApp.h"

class TEmptyKB {
 public:
  virtual ~TEmptyKB() = default;
  uint8_t RawKeys[256] = {};      // last state read, bit 7 = down
  uint8_t KeyIsDown[256] = {};    // 1 while down
  uint8_t StepChanges[256] = {};  // bit 0 went up, bit 1 went down, this step
};

#pragma pack(push, 1)
struct TKeyChange {
  int32_t Step;   // StepNo at which the change was seen
  uint8_t State;  // 0 up, 1 down
  uint8_t Key;    // scan code
};
#pragma pack(pop)
static_assert(sizeof(TKeyChange) == 6, "a change log entry is 6 packed bytes");

constexpr int32_t KeyLogCapacity = 32768;
extern TKeyChange KeyLog[KeyLogCapacity];

class TMyKB : public TEmptyKB {
 public:
  std::string LogFileName;
  int32_t StepNo = 0;
  int32_t LogCount = 0;
  uint8_t Recording = 0;

  TMyKB(TPlatformWindow* window, int32_t& result, const std::string& fileName);
  ~TMyKB() override;

  bool IsKeyDown(uint8_t scan) const { return KeyIsDown[scan] == 1; }
  bool WasKeyPressed(uint8_t scan) const { return (StepChanges[scan] & 2) != 0; }

  virtual void StartRecording();
  virtual void StopRecording();
  virtual void Poll();
};

class TMyMouse {
 public:
  uint8_t LeftDown = 0;
  uint8_t RightDown = 0;
  int32_t X = 0, Y = 0;
  int32_t MoveStep = 0;
  int32_t ClickStep = 0;

  void SetButton(uint32_t message);
  void SetPosition(int32_t x, int32_t y);
  bool ClickedThisStep() const { return static_cast<int32_t>(StepCounter) == ClickStep; }
  bool MovedThisStep() const { return static_cast<int32_t>(StepCounter) == MoveStep; }
  int32_t IdleSteps() const;
};

extern TMyKB* Keyboard;
extern TMyMouse* Mouse;
extern uint8_t CursorShown;

int32_t CreateInput(TPlatformWindow* window, const std::string& fileName);
void FreeInput();
void PollKeyboard();

bool KeysHeldExactly(std::initializer_list<uint16_t> keys);
bool AnyKeyHeld(std::initializer_list<uint16_t> keys);
bool AnyKeyDown();
void SetCursorVisible(uint8_t flag);
