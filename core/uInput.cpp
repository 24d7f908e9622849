// uInput: keyboard, mouse and held-key helpers.
#include "core/uInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/uT.h"
#include "platform/Desktop.h"
#include "platform/Events.h"  // the message numbers only
#include "platform/Files.h"

TKeyChange KeyLog[KeyLogCapacity];
TMyKB* Keyboard = nullptr;
TMyMouse* Mouse = nullptr;
uint8_t CursorShown = 1;

TMyKB::TMyKB(TPlatformWindow* /*window*/, int32_t& result, const std::string& fileName) {
  // The platform's keyboard state needs no device of its own to open.
  result = 0;
  LogFileName = fileName;
  StateSource = [](uint8_t state[256]) { ReadDesktopKeyboard(state); };
  Recording = 0;
}

// Without a name nothing says what was played, so nothing is written.
TMyKB::~TMyKB() {
  if (Named) WriteLog();
}

void TMyKB::NameLog(const std::string& collectionFileName, int32_t level) {
  Named = true;
  LogCollection = collectionFileName;
  LogLevel = level;
}

namespace {

void PutInt32(uint8_t* at, int32_t value) { std::memcpy(at, &value, 4); }
int32_t GetInt32(const uint8_t* at) {
  int32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

}  // namespace

bool TMyKB::WriteLog() const {
  const int32_t entries = std::min(LogCount, KeyLogLimit) + 1;
  std::vector<uint8_t> bytes(size_t(KeyFileHeaderSize) + sizeof(TKeyChange) * size_t(entries), 0);
  const std::string& name = LogCollection;
  const size_t length = std::min<size_t>(name.size(), 255);
  bytes[KeyFileNameOffset] = uint8_t(length);
  std::memcpy(bytes.data() + KeyFileNameOffset + 1, name.data(), length);
  PutInt32(bytes.data() + KeyFileLevelOffset, LogLevel);
  PutInt32(bytes.data() + KeyFileCountOffset, entries);
  std::memcpy(bytes.data() + KeyFileHeaderSize, KeyLog, sizeof(TKeyChange) * size_t(entries));
  try {
    WriteFileReplacing(LogFileName, bytes, "TMyKB.WriteLog");
  } catch (const TFileError& e) {
    ReportError(e.Message);
    return false;
  }
  return true;
}

std::string ReadKeyRecording(const std::string& path, TKeyRecording& recording) {
  recording = TKeyRecording{};
  std::FILE* file = OpenFileStreamToRead(path);
  if (!file) return "cannot open the file";
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (bytes.size() > size_t(KeyFileHeaderSize) + sizeof(TKeyChange) * KeyLogCapacity) break;
  }
  std::fclose(file);
  if (bytes.size() < size_t(KeyFileHeaderSize))
    return "shorter than its " + std::to_string(KeyFileHeaderSize) + "-byte header";
  const int32_t entries = GetInt32(bytes.data() + KeyFileCountOffset);
  if (entries < 1 || entries > KeyLogCapacity) return "the entry count is out of range";
  if (bytes.size() != size_t(KeyFileHeaderSize) + sizeof(TKeyChange) * size_t(entries))
    return "its size does not match its entry count";
  TKeyRecording read;
  read.CollectionName.assign(reinterpret_cast<const char*>(bytes.data() + KeyFileNameOffset + 1),
                             bytes[KeyFileNameOffset]);
  read.CurrentLevel = GetInt32(bytes.data() + KeyFileLevelOffset);
  read.Changes.resize(size_t(entries - 1));
  // A recording of no change has no array to copy into (memcpy to null).
  if (!read.Changes.empty())
    std::memcpy(read.Changes.data(), bytes.data() + KeyFileHeaderSize,
                sizeof(TKeyChange) * size_t(entries - 1));
  int32_t lastStep = 0;
  for (const TKeyChange& c : read.Changes) {
    if (c.Step < lastStep || c.Step < 1 || c.State > 1) return "its changes are out of order";
    lastStep = c.Step;
  }
  recording = std::move(read);
  return "";
}

void TMyKB::StartRecording() {
  Recording = 1;
  StepNo = 1;
  if (!LogPaused) {
    LogCount = 0;
    FirstUnloggedStep = 0;
    // A fresh log: the entry after the last one is written as zero.
    std::memset(KeyLog, 0, sizeof KeyLog);
  }
  // Keys already held when the level starts are logged by the first poll,
  // so a replay that starts with no key held sees them too.
  std::memset(RawKeys, 0, sizeof RawKeys);
  std::memset(KeyIsDown, 0, sizeof KeyIsDown);
  std::memset(StepChanges, 0, sizeof StepChanges);
}

void TMyKB::StopRecording() { Recording = 0; }

void TMyKB::Poll() {
  if (!Recording) return;
  std::memset(StepChanges, 0, sizeof StepChanges);
  uint8_t state[256] = {};
  if (StateSource)
    StateSource(state);
  else
    ReadDesktopKeyboard(state);
  for (int k = 0; k < 256; ++k) {
    if (state[k] == RawKeys[k]) continue;
    const uint8_t s = (state[k] & 0x80) ? 1 : 0;
    KeyIsDown[k] = s;
    StepChanges[k] |= static_cast<uint8_t>(1u << s);
    // Changes past the log's end are not logged; the state keeps working.
    if (LogPaused) continue;
    if (LogCount < KeyLogLimit) {
      KeyLog[LogCount] = TKeyChange{StepNo, s, static_cast<uint8_t>(k)};
      ++LogCount;
    } else if (FirstUnloggedStep == 0) {
      FirstUnloggedStep = StepNo;
    }
  }
  std::memcpy(RawKeys, state, sizeof RawKeys);
  ++StepNo;
}

TKeyPlayback::TKeyPlayback(std::vector<TKeyChange> changes) : List(std::move(changes)) {}

void TKeyPlayback::Fill(int32_t step, uint8_t state[256]) {
  while (Next < List.size() && List[Next].Step <= step) {
    const TKeyChange& c = List[Next++];
    State[c.Key] = c.State ? 0x80 : 0;
  }
  std::memcpy(state, State, sizeof State);
}

void TKeyPlayback::Restart() {
  Next = 0;
  std::memset(State, 0, sizeof State);
}

TKeyStateSource PlaybackSource(TKeyPlayback& playback, const TMyKB& keyboard) {
  return [&playback, &keyboard](uint8_t state[256]) { playback.Fill(keyboard.StepNo, state); };
}

void TMyMouse::SetButton(uint32_t message) {
  switch (message) {
    case WM_LBUTTONDOWN: LeftDown = 1; break;
    case WM_LBUTTONUP: LeftDown = 0; break;
    case WM_RBUTTONDOWN: RightDown = 1; break;
    case WM_RBUTTONUP: RightDown = 0; break;
    default: ReportError("TMyMouse.SetButton error : Invalid WM_Button value"); return;
  }
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
    ClickStep = static_cast<int32_t>(StepCounter);
  if (message != WM_LBUTTONDOWN) return;
  const int32_t now = static_cast<int32_t>(StepCounter);
  DoubleClick = LeftPresses > 0 && !DoubleClick && now - LastLeftStep <= DoubleClickSteps &&
                        std::abs(X - LastLeftX) <= DoubleClickPixels &&
                        std::abs(Y - LastLeftY) <= DoubleClickPixels
                    ? 1
                    : 0;
  ++LeftPresses;
  LastLeftStep = now;
  LastLeftX = X;
  LastLeftY = Y;
}

void TMyMouse::Turn(int32_t delta) {
  if (WheelStep != static_cast<int32_t>(StepCounter)) WheelDelta = 0;
  WheelStep = static_cast<int32_t>(StepCounter);
  WheelDelta += delta;
}

int32_t TMyMouse::TakeWheelNotches() {
  if (WheelStep != static_cast<int32_t>(StepCounter)) WheelDelta = 0;
  const int32_t notches = WheelDelta / WHEEL_DELTA;
  WheelDelta -= notches * WHEEL_DELTA;
  return notches;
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
  // What a write of an earlier run left when it died there.
  RemoveStaleReplacements(fileName);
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
  SetDesktopCursorVisible(flag == 1);
  CursorShown = flag;
}
