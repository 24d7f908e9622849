// uInput: keyboard, mouse and held-key helpers.
#include "core/uInput.h"

#include <algorithm>
#include <cstring>

#include "core/uT.h"
#include "platform/Events.h"

TKeyChange KeyLog[KeyLogCapacity];
TMyKB* Keyboard = nullptr;
TMyMouse* Mouse = nullptr;
uint8_t CursorShown = 1;

TMyKB::TMyKB(TPlatformWindow* /*window*/, int32_t& result, const std::string& fileName) {
  // The platform's keyboard state needs no device of its own to open.
  result = 0;
  LogFileName = fileName;
  Recording = 0;
}

TMyKB::~TMyKB() = default;

void TMyKB::StartRecording() {
  Recording = 1;
  StepNo = 1;
  LogCount = 0;
}

void TMyKB::StopRecording() { Recording = 0; }

void TMyKB::Poll() {
  if (!Recording) return;
  std::memset(StepChanges, 0, sizeof StepChanges);
  uint8_t state[256];
  GetPlatformKeyboardState(state);
  for (int k = 0; k < 256; ++k) {
    if (state[k] == RawKeys[k]) continue;
    const uint8_t s = (state[k] & 0x80) ? 1 : 0;
    KeyIsDown[k] = s;
    StepChanges[k] |= static_cast<uint8_t>(1u << s);
    // Changes past the log's end are not logged; the state keeps working.
    if (LogCount < KeyLogCapacity) {
      KeyLog[LogCount] = TKeyChange{StepNo, s, static_cast<uint8_t>(k)};
      ++LogCount;
    }
  }
  std::memcpy(RawKeys, state, sizeof RawKeys);
  ++StepNo;
}

void TMyMouse::SetButton(uint32_t message) {
  switch (message) {
    case 513: LeftDown = 1; break;
    case 514: LeftDown = 0; break;
    case 516: RightDown = 1; break;
    case 517: RightDown = 0; break;
    default:
      ReportError("TMyMouse.SetButton error : Invalid WM_Button value");
      return;
  }
  if (message == 513 || message == 516) ClickStep = static_cast<int32_t>(StepCounter);
}

void TMyMouse::SetPosition(int32_t x, int32_t y) {
  MoveStep = static_cast<int32_t>(StepCounter);
  X = x;
  Y = y;
}

int32_t TMyMouse::IdleSteps() const {
  return static_cast<int32_t>(StepCounter) - std::max(ClickStep, MoveStep);
}

int32_t CreateInput(TPlatformWindow* window, const std::string& fileName) {
  int32_t result = 0;
  Keyboard = new TMyKB(window, result, fileName);
  if (result < 0) {
    delete Keyboard;
    Keyboard = nullptr;
    return result;
  }
  Mouse = new TMyMouse();
  return 0;
}

void FreeInput() {
  delete Keyboard;
  Keyboard = nullptr;
  delete Mouse;
  Mouse = nullptr;
}

void PollKeyboard() {
  if (Keyboard) Keyboard->Poll();
}

bool KeysHeldExactly(std::initializer_list<uint16_t> keys) {
  TKeySet set;
  for (uint16_t k : keys) set.set(k & 0xFF);
  return KeysDown == set;
}

bool AnyKeyHeld(std::initializer_list<uint16_t> keys) {
  for (uint16_t k : keys)
    if (KeysDown.test(k & 0xFF)) return true;
  return false;
}

bool AnyKeyDown() { return KeysDown.any(); }

void SetCursorVisible(uint8_t flag) {
  if (flag == CursorShown) return;
  SetPlatformCursorVisible(flag == 1);
  CursorShown = flag;
}
