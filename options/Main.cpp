// Main: the options window's logic.
#include "options/Main.h"

#include <algorithm>
#include <iterator>

#include "config/uCaps.h"
#include "core/uT.h"
#include "core/uUtil.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/System.h"

const char* const FormCaption = "Wormdrift Options";
const char* const SaveChangesText = "Save changes?";
const char* const HelpText = "11111111";

// ---------------------------------------------------------------------------
// [SECTION] The control table

namespace {
using K = TControlKind;
using C = TControl;
}  // namespace

const TControlInfo Controls[] = {
    {C::GroupBox1, "GroupBox1", K::GroupBox, C::None, 8, 3, 461, 46, "Fast options", ""},
    {C::Label1, "Label1", K::Label, C::GroupBox1, 8, 18, 0, 0, "Default settings:",
     "Default Settings are created for quick game setup.\r\nThey can also help you if you do not "
     "know/remember \r\nwhat all these flags mean, nor want to figure it out."},
    {C::PresetBox, "PresetBox", K::DropDown, C::GroupBox1, 89, 14, 118, 21, "",
     "General Recommendations: if you have GeForce2 or above video \r\nchipset installed, select "
     "the \"Best Quality\" menu item.\r\nAdvice: if the game did not start, try launching it "
     "with the default settings, \r\nstarting from high performance as your priority and moving "
     "toward higher quality slowly."},
    {C::bTest, "bTest", K::Button, C::GroupBox1, 214, 13, 52, 23, "Test", "Not available"},
    {C::bSave, "bSave", K::Button, C::GroupBox1, 272, 13, 52, 23, "Save",
     "Save settings\r\nYou have to save settings before running the game"},
    {C::bRun, "bRun", K::Button, C::GroupBox1, 330, 13, 65, 23, "Run game", "Run the Game"},
    {C::bExit, "bExit", K::Button, C::GroupBox1, 401, 13, 52, 23, "Close", "Close Options window"},
    {C::GroupBox2, "GroupBox2", K::GroupBox, C::None, 8, 49, 461, 47, "Screen mode", ""},
    {C::ModeListBox, "ModeListBox", K::DropDown, C::GroupBox2, 9, 15, 105, 21, "",
     "Screen Resolution: game window width and height in pixels (dots).\r\nThe bigger screen "
     "resolution, the more objects you see during the game, \r\nwhich slows game speed on older "
     "computers."},
    {C::PixelDepthBox, "PixelDepthBox", K::DropDown, C::GroupBox2, 117, 15, 55, 21, "",
     "Pixel depth (Color quality)"},
    {C::RefreshRateBox, "RefreshRateBox", K::DropDown, C::GroupBox2, 176, 15, 55, 21, "",
     "Screen refresh rate"},
    {C::cbWindowed, "cbWindowed", K::CheckBox, C::GroupBox2, 245, 17, 71, 17, "Windowed",
     "Windowed: marking this flag means that the game will be launched \r\nin the window mode, "
     "instead of full-screen.\r\nThis option is helpful for some LCD monitor owners."},
    {C::FormatPanel, "FormatPanel", K::Panel, C::GroupBox2, 328, 13, 124, 24, "",
     "Back buffer format"},
    {C::GroupBox3, "GroupBox3", K::GroupBox, C::None, 8, 96, 233, 97,
     "Additional effects and special objects",
     "Additional effects and special objects: options to visualize \r\ncertain objects to "
     "regulate game speed and for users' convenience"},
    {C::cbMenuAnime, "cbMenuAnime", K::CheckBox, C::GroupBox3, 9, 20, 178, 14, "Menu animation",
     "Menu animation: allows animating the game menu (may slow the game down)"},
    {C::cbSkyGradient, "cbSkyGradient", K::CheckBox, C::GroupBox3, 9, 38, 178, 14,
     "Game sky gradient.",
     "Game sky gradient: Color gradient settings let you create the most visually \r\nappealing "
     "sky, which, however, may significantly slow the game down.  \r\nKeep in mind that when "
     "color depth reaches 16 bits, the color change becomes\r\nvisible, so we do not recommend "
     "you to use this flag at 16 bit color depth settings."},
    {C::cbSkyObjects, "cbSkyObjects", K::CheckBox, C::GroupBox3, 9, 56, 178, 14, "Game sky objects",
     "Game sky objects: lets you display the sun and the moon with the stars \r\nand some other "
     "objects in the game, like an airplane or a crane.\r\nThis slows the game a bit and may "
     "distract sometimes."},
    {C::cbSimpleAnime, "cbSimpleAnime", K::CheckBox, C::GroupBox3, 9, 74, 178, 14,
     "Simplified game animation ",
     "Simplified game animation: if you opted for high resolution and/or small scale\r\nfactor, "
     "marking this flag may significantly speed the game up.  However, \r\nthe game objects "
     "visualization is simplified, therefore the game is less diverse."},
    {C::GroupBox4, "GroupBox4", K::GroupBox, C::None, 239, 96, 230, 97, "Sound and performance",
     ""},
    {C::cbVertSync, "cbVertSync", K::CheckBox, C::GroupBox4, 9, 20, 159, 14,
     "Synchronize with monitor",
     "Synchronize with monitor: may slow the game a bit. However, some video \r\nchipsets may "
     "distort images if this flag is not marked."},
    {C::cbSoundEnabled, "cbSoundEnabled", K::CheckBox, C::GroupBox4, 9, 38, 159, 14, "Sound On",
     "Sound On: turns sound on in the game.  \r\nIt may either speed up or slow down the game."},
    {C::cbWaitGPU, "cbWaitGPU", K::CheckBox, C::GroupBox4, 9, 56, 159, 14, "Wait for GPU",
     "Wait for GPU: instructs computer processor to wait until video chipset \r\nfinishes "
     "processing a scene.  May decrease the Frames-Per-Second rate, \r\nbut fixes game "
     "\"tweaking\"."},
    {C::cbSeparateLevel, "cbSeparateLevel", K::CheckBox, C::GroupBox4, 9, 74, 159, 14,
     "Load level from separate file", "Load level from separate file: this flag is not used."},
    {C::GroupBox5, "GroupBox5", K::GroupBox, C::None, 8, 193, 461, 71, "", ""},
    {C::Label2, "Label2", K::Label, C::GroupBox5, 9, 12, 443, 55, "", ""},
};
static_assert(std::size(Controls) == static_cast<size_t>(TControl::Count) - 1,
              "every control has a row");

const TControlInfo& ControlInfo(TControl id) {
  for (const TControlInfo& c : Controls)
    if (c.Id == id) return c;
  return Controls[0];  // None has no row; callers never ask for it
}

TControl FlagControl(TFlag flag) {
  static const TControl map[] = {C::cbMenuAnime,   C::cbSkyGradient,  C::cbSkyObjects,
                                 C::cbVertSync,    C::cbSoundEnabled, C::cbSeparateLevel,
                                 C::cbSimpleAnime, C::cbWaitGPU};
  static_assert(std::size(map) == FlagCount);
  return map[flag];
}

namespace {

// The record's byte of each flag, in TFlag order.
uint8_t TOptionsRec::*const FlagFields[] = {&TOptionsRec::MenuAnime,    &TOptionsRec::SkyGradient,
                                            &TOptionsRec::SkyObjects,   &TOptionsRec::VSync,
                                            &TOptionsRec::SoundEnabled, &TOptionsRec::SeparateLevel,
                                            &TOptionsRec::SimpleAnime,  &TOptionsRec::WaitGPU};
static_assert(std::size(FlagFields) == FlagCount);

TOptionsRec ZeroedRecord() {
  TOptionsRec r;
  r.Preset = 0, r.Windowed = 0, r.Width = 0, r.Height = 0, r.HalfWidth = 0, r.HalfHeight = 0;
  r.Format = 0, r.RefreshRate = 0;
  for (auto field : FlagFields) r.*field = 0;
  r.WindowBorder = 0;
  return r;
}

std::string SizeText(int32_t w, int32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

void SelectEdge(TListBox& list, bool last) {
  list.Index = list.Items.empty() ? -1 : last ? static_cast<int32_t>(list.Items.size()) - 1 : 0;
}

}  // namespace

std::string TListBox::Shown() const {
  if (EditStyle) return Text;
  if (Index >= 0 && Index < static_cast<int32_t>(Items.size())) return Items[Index];
  return "";
}

bool OpenCloseSoundDevice(std::string& error) {
  std::unique_ptr<TAudioMixer> mixer = CreateSdlAudioMixer();
  // The game's parameters: the default device, 44100 Hz, its flags.
  if (!mixer->Init(-1, 44100, 32)) {
    error = AudioErrorText(mixer->ErrorGetCode());
    mixer->Free();
    return false;
  }
  mixer->Free();
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Handlers

TOptionsForm::TOptionsForm()
    : SoundTest(OpenCloseSoundDevice),
      StartProgram([](const std::string& folder, const std::string& name) {
        return StartSiblingProgram(folder, name);
      }),
      DeveloperMachine(IsDeveloperMachine) {}

void TOptionsForm::Show(const std::string& text) const {
  if (ShowMessage)
    ShowMessage(text);
  else
    ShowMessageBox(text);
}

bool TOptionsForm::TestSound(std::string& error) const {
  error.clear();
  return SoundTest ? SoundTest(error) : false;
}

bool TOptionsForm::Create(IDirect3D8* d3d) {
  StartDir = CurrentDirectory();
  OptionsPath = OptionsFileName;
  // The tool is the one program that writes the settings: what a save of an
  // earlier run left when it died goes.
  RemoveStaleReplacements(OptionsPath);
  Display.ShowMessage = [this](const std::string& text) { Show(text); };
  if (!Display.Gather(d3d)) return false;
  bool loaded = false;
  if (FileExists(OptionsPath)) {
    try {
      LoadSettings();
      loaded = true;
    } catch (const TFileError& e) {
      // Nothing is written until the user saves; start as without a file.
      Show(e.Message);
    }
  }
  if (!loaded) {
    Saved = ZeroedRecord();
    SizeFallback = TOptionsRec{};
    ListModes(false);
    PresetIndex = 2;  // "Good Quality"
    ApplyPreset(PresetIndex);
  }
  Refresh(C::None);
  return true;
}

void TOptionsForm::LoadSettings() {
  Saved = ReadOptionsFile(OptionsPath);
  SizeFallback = Saved;
  // An index the list does not have shows "User choice" (and the change).
  PresetIndex = Saved.Preset >= 0 && Saved.Preset < PresetCount ? Saved.Preset : 0;
  Windowed.Checked = Saved.Windowed != 0;
  ListModes(Windowed.Checked);

  // Larger than every mode: the smallest listed rather than none.
  std::vector<std::pair<int32_t, int32_t>> sizes;
  for (const std::string& item : ModeList.Items)
    sizes.push_back({ValInt(item), ValInt(item.substr(item.find('x') + 1))});
  ModeList.Index = NearestResolutionIndex(sizes, Saved.Width, Saved.Height);

  ListDepths(false);
  const int32_t bits = FormatBits(Saved.Format);
  for (int32_t i = static_cast<int32_t>(DepthList.Items.size()) - 1; i >= 0; --i)
    if (ValInt(DepthList.Items[i]) <= bits) {
      DepthList.Index = i;
      break;
    }
  ListRates(false);
  for (int32_t i = static_cast<int32_t>(RateList.Items.size()) - 1; i >= 0; --i)
    if (ValInt(RateList.Items[i]) <= Saved.RefreshRate) {
      RateList.Index = i;
      break;
    }
  FormatText = FormatName(Saved.Format);
  for (int f = 0; f < FlagCount; ++f) Flags[f].Checked = Saved.*FlagFields[f] != 0;
}

void TOptionsForm::ApplyPreset(int32_t index) {
  if (index <= 0 || index >= PresetCount) return;
  const TPresetInfo& p = Presets[index];
  Windowed.Checked = false;
  DepthList.EditStyle = RateList.EditStyle = false;
  Flags[FlagMenuAnime].Checked = p.MenuAnime;
  Flags[FlagSkyGradient].Checked = p.SkyGradient;
  Flags[FlagSkyObjects].Checked = p.SkyObjects;
  Flags[FlagSimpleAnime].Checked = p.SimpleAnime;
  Flags[FlagVSync].Checked = p.VSync;
  Flags[FlagWaitGPU].Checked = p.WaitGPU;
  std::string ignored;
  Flags[FlagSoundEnabled].Checked = TestSound(ignored);  // silently

  // Full screen now: the choice is among all modes, not only the window
  // sizes the list may have been showing.
  std::vector<std::pair<int32_t, int32_t>> sizes;
  for (const TModeEntry& e : Display.Modes) sizes.push_back({e.Width, e.Height});
  // The nearest mode the display has, larger when it has none smaller.
  const int32_t pick =
      PresetResolutionIndex(sizes, p.TargetWidth, p.TargetHeight, Display.VideoMemory);
  if (pick < 0) return;  // no mode at all: resolution, depth and rate stay
  ModeList.Items.clear();
  for (const auto& s : sizes) ModeList.Items.push_back(SizeText(s.first, s.second));
  ModeList.Index = pick;
  ListDepths(p.Depth == TPick::Last);
  ListRates(p.Rate == TPick::Last);
  ProbeFormat();
}

void TOptionsForm::ChoosePreset(int32_t index) {
  if (index < 0 || index >= PresetCount) return;
  PresetIndex = index;
  ApplyPreset(index);
  Refresh(C::PresetBox);
}

void TOptionsForm::ToggleWindowed(bool checked) {
  Windowed.Checked = checked;
  Refresh(C::cbWindowed);
}

void TOptionsForm::ChooseMode(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(ModeList.Items.size())) return;
  ModeList.Index = index;
  Refresh(C::ModeListBox);
}

void TOptionsForm::ChooseDepth(int32_t index) {
  if (DepthList.EditStyle || index < 0 || index >= static_cast<int32_t>(DepthList.Items.size()))
    return;
  DepthList.Index = index;
  Refresh(C::PixelDepthBox);
}

void TOptionsForm::ChooseRate(int32_t index) {
  if (RateList.EditStyle || index < 0 || index >= static_cast<int32_t>(RateList.Items.size()))
    return;
  RateList.Index = index;
  Refresh(C::RefreshRateBox);
}

void TOptionsForm::SetFlag(TFlag flag, bool checked) {
  if (flag < 0 || flag >= FlagCount) return;
  Flags[flag].Checked = checked;
  if (flag == FlagSoundEnabled && checked) {
    std::string error;
    if (!TestSound(error)) {
      Show(error);
      Flags[flag].Checked = false;
    }
  }
  Refresh(FlagControl(flag));
}

bool TOptionsForm::Save() {
  const TOptionsRec rec = Gathered();
  try {
    WriteOptionsFile(OptionsPath, rec);
  } catch (const TFileError& e) {
    Show(e.Message);
    return false;
  }
  Saved = rec;
  Options = rec;
  StartWindowed = rec.Windowed;
  Refresh(C::None);
  return true;
}

void TOptionsForm::RunGame() {
  if (StartProgram) StartProgram(StartDir, "Wormdrift");  // a failure is not reported
}

bool TOptionsForm::CanClose(const std::function<TCloseAnswer()>& ask) {
  if (!Modified()) return true;
  switch (ask ? ask() : TCloseAnswer::Cancel) {
    case TCloseAnswer::Yes: return Save();
    case TCloseAnswer::No: return true;
    case TCloseAnswer::Cancel: return false;
  }
  return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Gathering and refreshing

TOptionsRec TOptionsForm::Gathered() const {
  TOptionsRec r;
  r.Preset = PresetIndex;
  r.Windowed = Windowed.Checked ? 1 : 0;
  if (!SelectedSize(r.Width, r.Height)) {
    // No mode to select: what was read, or the default size, never nothing.
    const bool usable = SizeFallback.Width > 0 && SizeFallback.Height > 0;
    r.Width = usable ? SizeFallback.Width : TOptionsRec{}.Width;
    r.Height = usable ? SizeFallback.Height : TOptionsRec{}.Height;
  }
  r.HalfWidth = r.Width / 2;
  r.HalfHeight = r.Height / 2;
  r.Format = FormatFromName(FormatText);
  r.RefreshRate = SelectedRate();
  r.WindowBorder = Windowed.Checked && r.Width < static_cast<int64_t>(Display.Desktop.Width) &&
                           r.Height < static_cast<int64_t>(Display.Desktop.Height)
                       ? 1
                       : 0;
  for (int f = 0; f < FlagCount; ++f) r.*FlagFields[f] = Flags[f].Checked ? 1 : 0;
  return r;
}

bool TOptionsForm::Modified() const { return !SameOptions(Gathered(), Saved); }

void TOptionsForm::ListModes(bool windowed) {
  const int32_t previous = ModeList.Index;
  ModeList.Items.clear();
  for (const TModeEntry& e : Display.Modes)
    if (!windowed || (static_cast<uint32_t>(e.Width) <= Display.Desktop.Width &&
                      static_cast<uint32_t>(e.Height) <= Display.Desktop.Height))
      ModeList.Items.push_back(SizeText(e.Width, e.Height));
  ModeList.Index = std::min(previous, static_cast<int32_t>(ModeList.Items.size()) - 1);
  if (!windowed) {
    ListDepths(true);
    ListRates(false);
  }
}

void TOptionsForm::ListDepths(bool selectLast) {
  DepthList.Items.clear();
  DepthList.Index = -1;
  int32_t w, h;
  if (!SelectedSize(w, h)) return;
  if (const TModeEntry* mode = Display.FindMode(w, h))
    for (const TDepthEntry& d : mode->Depths)
      DepthList.Items.push_back(std::to_string(d.Bits) + " bit");
  SelectEdge(DepthList, selectLast);
}

void TOptionsForm::ListRates(bool selectLast) {
  RateList.Items.clear();
  RateList.Index = -1;
  int32_t w, h;
  if (!SelectedSize(w, h)) return;
  if (const TDepthEntry* depth = Display.FindDepth(w, h, SelectedBits()))
    for (int32_t rate : depth->Rates) RateList.Items.push_back(std::to_string(rate) + " Hz");
  SelectEdge(RateList, selectLast);
}

bool TOptionsForm::SelectedSize(int32_t& width, int32_t& height) const {
  const std::string item = ModeList.Shown();
  const size_t x = item.find('x');
  if (x == std::string::npos) return false;
  width = ValInt(item.substr(0, x));
  height = ValInt(item.substr(x + 1));
  return true;
}

int32_t TOptionsForm::SelectedBits() const { return ValInt(DepthList.Shown()); }
int32_t TOptionsForm::SelectedRate() const { return ValInt(RateList.Shown()); }

void TOptionsForm::ProbeFormat() {
  int32_t format = 0;
  if (Display.ProbeFormat(SelectedBits(), Windowed.Checked, format))
    FormatText = FormatName(format);
}

void TOptionsForm::Refresh(TControl focus) {
  const bool userChoice = PresetIndex == 0;
  ModeList.Enabled = DepthList.Enabled = RateList.Enabled = userChoice;
  Windowed.Enabled = FormatEnabled = userChoice;
  for (TCheck& c : Flags) c.Enabled = userChoice;
  if (userChoice) {
    Flags[FlagSeparateLevel].Enabled = DeveloperMachine && DeveloperMachine();
    if (!Display.CanRenderWindowed()) Windowed.Checked = false;
    if (focus == C::cbWindowed) ListModes(Windowed.Checked);
    if (Windowed.Checked) {
      // A window takes the desktop's depth and rate.
      DepthList.EditStyle = RateList.EditStyle = true;
      DepthList.Index = RateList.Index = -1;
      DepthList.Enabled = RateList.Enabled = false;
      DepthList.Text = std::to_string(Display.DesktopBits()) + " bit";
      RateList.Text = std::to_string(Display.Desktop.RefreshRate) + " Hz";
      ProbeFormat();
    } else {
      DepthList.EditStyle = RateList.EditStyle = false;
      if (focus == C::ModeListBox) {
        ListDepths(true);
        ListRates(false);
        ProbeFormat();
      } else if (focus == C::PixelDepthBox) {
        ListRates(false);
        ProbeFormat();
      } else if (focus == C::cbWindowed) {
        // The windowed probe's format would not fit the full-screen depth.
        ProbeFormat();
      }
    }
  }
  const bool modified = Modified();
  Caption = modified ? std::string(FormCaption) + " *" : FormCaption;
  SaveEnabled = modified;
  RunEnabled = !modified;
  ScreenModeCaption = Windowed.Checked ? "Window size" : "Screen resolution";
}
