// Automation: the hook that end-to-end tests and tools use to drive the real
// programs. When the environment variable WORMDRIFT_SCRIPT names a script,
// the game runs on a fixed simulation clock (each pass of the message loop
// is exactly 1/60 s), the script's key and mouse events enter through the
// same message path and per-step keyboard as real input at their frames,
// screenshots of the back buffer are written as PNG files, and the script
// ends the program. Without the variable nothing here is active and the
// programs behave exactly as without the hook.
//
// Script syntax, one command a line, '#' starts a comment:
//   <frame> key <name|vk> down|up|press     press = down now, up a frame later
//   <frame> mouse move <x> <y>              back-buffer pixels
//   <frame> mouse ldown|lup|rdown|rup <x> <y>
//   <frame> mouse wheelup|wheeldown <x> <y>  one notch of the wheel there
//   <frame> screenshot <file.png>           after that frame's drawing
//   <frame> quit                            closes the window (WM_CLOSE)
// Frames count loop passes from 1 and must not decrease down the script.
// Key names: Enter, Ctrl, Shift, Alt, Esc, Space, Left, Up, Right, Down,
// Tab, Back, Grave (the key left of 1), F1-F12, a letter or a digit; or a
// decimal Windows virtual-key code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class TAutomationKind { KeyDown, KeyUp, MouseMove, MouseButton, Screenshot, Quit };

struct TAutomationEvent {
  int32_t Frame = 0;
  TAutomationKind Kind = TAutomationKind::Quit;
  int32_t Key = 0;       // virtual-key code of key events
  int32_t X = 0, Y = 0;  // mouse position
  uint32_t Message = 0;  // WM_ button message of MouseButton, or WM_MOUSEWHEEL
  int32_t Notches = 0;   // of WM_MOUSEWHEEL: +1 away from the user, -1 towards
  std::string Path;      // screenshot file
};

// Parses a script; on a bad line returns false with error naming the line.
bool ParseAutomationScript(const std::string& text, std::vector<TAutomationEvent>& events,
                           std::string& error);

// Virtual-key code of a key name of the script, or -1.
int32_t AutomationKeyCode(const std::string& name);

// The counter frequency of the fixed clock and its advance per pass.
constexpr int64_t AutomationCounterFrequency = 6000000;
constexpr int64_t AutomationCounterPerPass = AutomationCounterFrequency / 60;

class TAutomation {
 public:
  // The hook of this process, or nullptr when WORMDRIFT_SCRIPT is not set.
  // A script that cannot be read or parsed is reported on standard error and
  // ends the program with exit code 2 (a test must not run on a half script).
  static TAutomation* Instance();

  explicit TAutomation(std::vector<TAutomationEvent> events);

  // Start of a loop pass: advances the clock by one pass and hands the input
  // events due at this frame to deliver (key and mouse events as messages).
  void BeginPass(const std::function<void(const TAutomationEvent&)>& deliver);
  // End of a pass, after drawing: writes the screenshots due at this frame
  // through capture (which returns false when it could not), and returns
  // true when the script asks to quit now.
  bool EndPass(const std::function<bool(const std::string& path)>& capture);

  int32_t Frame() const { return Frame_; }
  bool Finished() const { return Next_ >= Events_.size(); }

  // Installs the fixed clock as the platform's counter.
  void InstallClock();

 private:
  std::vector<TAutomationEvent> Events_;
  size_t Next_ = 0;
  int32_t Frame_ = 0;
  int64_t Counter_ = 0;
  std::vector<TAutomationEvent> PendingUps_;
};
