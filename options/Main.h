// Main: the options window's logic without a window. TOptionsForm holds the
// state of every control (items, selection, checked, enabled, texts), the
// saved settings and the display data, and answers each handler of the
// form; the Qt dialog (MainForm) only mirrors this state and forwards the
// user's actions. The control table gives every control's place, caption
// and hint in the form's dialog pixels (client area 476 x 272).
// Depends on: options/uCaps7, config/uOptions, config/uCaps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/uOptions.h"
#include "options/uCaps7.h"

// ---------------------------------------------------------------------------
// [SECTION] The controls

enum class TControl {
  None,
  GroupBox1,
  Label1,
  PresetBox,
  bTest,
  bSave,
  bRun,
  bExit,
  GroupBox2,
  ModeListBox,
  PixelDepthBox,
  RefreshRateBox,
  cbWindowed,
  FormatPanel,
  GroupBox3,
  cbMenuAnime,
  cbSkyGradient,
  cbSkyObjects,
  cbSimpleAnime,
  GroupBox4,
  cbVertSync,
  cbSoundEnabled,
  cbWaitGPU,
  cbSeparateLevel,
  GroupBox5,
  Label2,
  Count
};

enum class TControlKind { GroupBox, Label, DropDown, Button, CheckBox, Panel };

struct TControlInfo {
  TControl Id;
  const char* Name;
  TControlKind Kind;
  TControl Parent;                   // None: the form itself
  int32_t Left, Top, Width, Height;  // Width, Height 0: sized to the text
  const char* Caption;
  const char* Hint;  // lines separated by CR LF; "" for none
};

// Every control but None, parents before their children.
extern const TControlInfo Controls[static_cast<int>(TControl::Count) - 1];
const TControlInfo& ControlInfo(TControl id);

constexpr int32_t FormClientWidth = 476;
constexpr int32_t FormClientHeight = 272;

extern const char* const FormCaption;      // "Wormdrift Options"
extern const char* const SaveChangesText;  // "Save changes?"
extern const char* const HelpText;         // "11111111"

// ---------------------------------------------------------------------------
// [SECTION] The form's state and handlers

// A drop-down list; in its edit style (windowed mode) it shows Text and has
// no selection.
struct TListBox {
  std::vector<std::string> Items;
  int32_t Index = -1;
  bool Enabled = true;
  bool EditStyle = false;
  std::string Text;
  // The selected item, or Text in the edit style; "" for neither.
  std::string Shown() const;
};

struct TCheck {
  bool Checked = false;
  bool Enabled = true;
};

// The eight flag check boxes, in the order of the settings record.
enum TFlag : int32_t {
  FlagMenuAnime,
  FlagSkyGradient,
  FlagSkyObjects,
  FlagVSync,
  FlagSoundEnabled,
  FlagSeparateLevel,
  FlagSimpleAnime,
  FlagWaitGPU,
  FlagCount
};
TControl FlagControl(TFlag flag);

enum class TCloseAnswer { Yes, No, Cancel };

class TOptionsForm {
 public:
  // What the form reaches outside; the defaults are the real ones (message
  // box, the sound device, sibling program start, WORMDRIFT_DEVELOPER).
  std::function<void(const std::string&)> ShowMessage;
  // True when a sound device opens with the game's parameters (it is closed
  // again at once); otherwise false with the sound library's error text.
  std::function<bool(std::string& error)> SoundTest;
  std::function<int32_t(const std::string& folder, const std::string& name)> StartProgram;
  std::function<bool()> DeveloperMachine;

  TOptionsForm();

  // Form created: remembers the current directory, gathers the display
  // data from d3d, loads the settings file or, without one, takes "Good
  // Quality" from a zeroed saved record; then refreshes. False when there
  // is no Direct3D object: the messages are shown and the form closes.
  bool Create(IDirect3D8* d3d);

  // The user's actions; each ends with the refresh of the form.
  void ChoosePreset(int32_t index);
  void ToggleWindowed(bool checked);
  void ChooseMode(int32_t index);
  void ChooseDepth(int32_t index);
  void ChooseRate(int32_t index);
  // Checking "Sound On" tests the sound device; a failure is shown and the
  // box unchecked again.
  void SetFlag(TFlag flag, bool checked);
  // Writes the settings file; false (with the error shown) leaves the saved
  // state and every control as they were.
  bool Save();
  // Starts the game from the remembered folder; the caller then closes.
  void RunGame();
  // Whether the form may close: unmodified at once, otherwise by the answer
  // to "Save changes?" (Yes saves, and stays open when that fails).
  bool CanClose(const std::function<TCloseAnswer()>& ask);

  // The values the controls give, and whether they differ from the saved
  // record in any file key.
  TOptionsRec Gathered() const;
  bool Modified() const;

  // The list operations of the display data.
  void ListModes(bool windowed);
  void ListDepths(bool selectLast);
  void ListRates(bool selectLast);
  bool SelectedSize(int32_t& width, int32_t& height) const;
  int32_t SelectedBits() const;
  int32_t SelectedRate() const;
  void ProbeFormat();
  void Refresh(TControl focus);

  // The state the dialog shows.
  TDisplayData Display;
  TOptionsRec Saved;
  std::string StartDir;
  std::string OptionsPath;
  int32_t PresetIndex = 0;
  TListBox ModeList, DepthList, RateList;
  TCheck Windowed;
  TCheck Flags[FlagCount];
  std::string FormatText = "UNKNOWN";
  bool FormatEnabled = true;
  std::string Caption = FormCaption;
  std::string ScreenModeCaption = "Screen resolution";
  bool SaveEnabled = false, RunEnabled = true;

 private:
  void Show(const std::string& text) const;
  void LoadSettings();
  void ApplyPreset(int32_t index);
  bool TestSound(std::string& error) const;
  // Width and height when no resolution is selected: what was read, or the
  // defaults on a first start.
  TOptionsRec SizeFallback;
};

// The real sound test: the default output at 44100 Hz opened and closed.
bool OpenCloseSoundDevice(std::string& error);
