// uInput: the per-step keyboard Nibbit reads (DirectInput scan codes, polled
// once per step while a level is played, with its log of key changes and
// "KeyArray.dat"), the mouse object the window procedure keeps up to date,
// and helpers on the held-key set of the frame. Depends on: platform/Desktop
// (the keyboard state), uFrame (KeysDown, StepCounter), uT. The player the
// key log names is told to it (NameLog); it never reads the player store.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/uFrame.h"
#include "platform/Window.h"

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
// The log keeps one entry free: "KeyArray.dat" ends with one entry past the
// logged ones, and that one must lie inside the log too. Changes beyond
// this many in one level are not logged; the key state keeps working.
constexpr int32_t KeyLogLimit = KeyLogCapacity - 1;
extern TKeyChange KeyLog[KeyLogCapacity];

// "KeyArray.dat": header, then LogCount + 1 entries of 6 bytes.
constexpr int32_t KeyFileHeaderSize = 520;
constexpr int32_t KeyFileNameOffset = 0;     // length byte + characters, 256 bytes
constexpr int32_t KeyFileLevelOffset = 256;  // CurrentLevel
constexpr int32_t KeyFileCountOffset = 260;  // entries that follow

// Where a poll reads the keyboard: 256 bytes by scan code, bit 7 = down.
// The platform's keyboard unless a script stands in for it.
using TKeyStateSource = std::function<void(uint8_t state[256])>;

class TMyKB : public TEmptyKB {
 public:
  std::string LogFileName;
  int32_t StepNo = 0;
  int32_t LogCount = 0;
  uint8_t Recording = 0;
  // While set, polls keep the key state but log nothing, and StartRecording
  // leaves the log as it is: a demo plays without touching the last
  // attempt's log.
  bool LogPaused = false;
  // The step of the first change the full log could not take; 0 while
  // every change is logged. The log holds the whole timeline only before it.
  int32_t FirstUnloggedStep = 0;
  // Read by every Poll; the platform's keyboard state by default.
  TKeyStateSource StateSource;

  TMyKB(TPlatformWindow* window, int32_t& result, const std::string& fileName);
  // Writes the key log, only once it has been named (NameLog).
  ~TMyKB() override;

  // The collection file and level the log names. The frame names it from
  // the current player when the store holds one; without a name nothing is
  // written.
  void NameLog(const std::string& collectionFileName, int32_t level);
  bool LogNamed() const { return Named; }

  bool IsKeyDown(uint8_t scan) const { return KeyIsDown[scan] == 1; }
  // The key went down in this step's poll: true in exactly one step.
  bool WasKeyPressed(uint8_t scan) const { return (StepChanges[scan] & 2) != 0; }

  virtual void StartRecording();
  virtual void StopRecording();
  // Once per step before the step, only while recording: every key whose
  // state differs from the last poll is a change (scan-code order).
  virtual void Poll();

  // Writes the log to LogFileName; false (reported) when that fails.
  bool WriteLog() const;

 private:
  bool Named = false;
  std::string LogCollection;
  int32_t LogLevel = 0;
};

// A recorded "KeyArray.dat", read back.
struct TKeyRecording {
  std::string CollectionName;
  int32_t CurrentLevel = 0;
  std::vector<TKeyChange> Changes;  // the logged ones, without the last entry
};
// Returns "" or what is wrong with the file (the recording is then empty).
std::string ReadKeyRecording(const std::string& path, TKeyRecording& recording);

// Logged key changes played back as the keyboard state a poll reads: the
// state of step s (from 1) has every change of the steps up to s applied,
// bit 7 set for a key down. Changes come in step order, as a log holds
// them. Replays of "KeyArray.dat", Rewind and Demo read their keys here.
class TKeyPlayback {
 public:
  explicit TKeyPlayback(std::vector<TKeyChange> changes = {});
  // The state at step. Steps only grow between calls; Restart goes back
  // to before the first.
  void Fill(int32_t step, uint8_t state[256]);
  void Restart();
  const std::vector<TKeyChange>& Changes() const { return List; }
  // The step of the last change; 0 without any.
  int32_t LastStep() const { return List.empty() ? 0 : List.back().Step; }

 private:
  std::vector<TKeyChange> List;
  size_t Next = 0;
  uint8_t State[256] = {};
};
// A state source that plays playback back at keyboard's StepNo; both must
// outlive it.
TKeyStateSource PlaybackSource(TKeyPlayback& playback, const TMyKB& keyboard);

class TMyMouse {
 public:
  // A second left press within this many steps of the first (half a
  // second at the menus' 60 steps) and this many pixels of it is a double
  // click.
  static constexpr int32_t DoubleClickSteps = 30, DoubleClickPixels = 4;

  uint8_t LeftDown = 0;
  uint8_t RightDown = 0;
  int32_t X = 0, Y = 0;
  int32_t MoveStep = 0;
  int32_t ClickStep = 0;
  // Left presses so far, and whether the last one was the second of a
  // double click (a third quick press starts a new pair).
  uint32_t LeftPresses = 0;
  uint8_t DoubleClick = 0;
  // Turns of the wheel of this step not yet taken, in WHEEL_DELTA units
  // (positive away from the user), and the step they came in.
  int32_t WheelDelta = 0;
  int32_t WheelStep = 0;

  void SetButton(uint32_t message);
  void SetPosition(int32_t x, int32_t y);
  void Turn(int32_t delta);
  // The whole notches turned in this step and not taken yet (positive away
  // from the user); a part of a notch stays for the next call. Turns of
  // earlier steps nobody took are gone.
  int32_t TakeWheelNotches();
  bool ClickedThisStep() const { return static_cast<int32_t>(StepCounter) == ClickStep; }
  bool MovedThisStep() const { return static_cast<int32_t>(StepCounter) == MoveStep; }
  int32_t IdleSteps() const;

 private:
  int32_t LastLeftStep = 0, LastLeftX = 0, LastLeftY = 0;
};

extern TMyKB* Keyboard;
extern TMyMouse* Mouse;
extern uint8_t CursorShown;

// The keyboard (logging into fileName, whose temporaries of a write that
// died are deleted) and the mouse.
int32_t CreateInput(TPlatformWindow* window, const std::string& fileName);
void FreeInput();
void PollKeyboard();

bool KeysHeldExactly(std::initializer_list<uint16_t> keys);
bool AnyKeyHeld(std::initializer_list<uint16_t> keys);
bool AnyKeyDown();
void SetCursorVisible(uint8_t flag);
