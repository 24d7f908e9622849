// Automation: script parsing and the fixed clock of the test hook.
#include "platform/Automation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/KeyMap.h"
#include "platform/System.h"

namespace {

struct TKeyName {
  const char* Name;
  int32_t Code;  // Windows virtual-key code
};

// Named keys of the script language.
const TKeyName KeyNames[] = {
    {"enter", VK_RETURN},    {"return", VK_RETURN},   {"ctrl", VK_CONTROL},
    {"control", VK_CONTROL}, {"shift", VK_SHIFT},     {"alt", VK_MENU},
    {"esc", VK_ESCAPE},      {"escape", VK_ESCAPE},   {"space", VK_SPACE},
    {"left", VK_LEFT},       {"up", VK_UP},           {"right", VK_RIGHT},
    {"down", VK_DOWN},       {"tab", VK_TAB},         {"back", VK_BACK},
    {"backspace", VK_BACK},  {"delete", VK_DELETE},   {"home", VK_HOME},
    {"end", VK_END},         {"pageup", VK_PRIOR},    {"pagedown", VK_NEXT},
    {"grave", VK_OEM_3},     {"minus", VK_OEM_MINUS}, {"plus", VK_OEM_PLUS},
    {"equals", VK_OEM_PLUS},
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool ParseInt(const std::string& word, int32_t& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  if (*end != 0 || v < -1000000000L || v > 1000000000L) return false;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

int32_t AutomationKeyCode(const std::string& name) {
  const std::string n = Lower(name);
  for (const TKeyName& k : KeyNames)
    if (n == k.Name) return k.Code;
  if (n.size() == 1 && std::isalpha(static_cast<unsigned char>(n[0]))) return std::toupper(n[0]);
  if (n.size() == 1 && std::isdigit(static_cast<unsigned char>(n[0]))) return n[0];
  if (n.size() >= 2 && n[0] == 'f') {
    int32_t f = 0;
    if (ParseInt(n.substr(1), f) && f >= 1 && f <= 12) return VK_F1 + (f - 1);
  }
  int32_t vk = 0;
  if (ParseInt(n, vk) && vk >= 0 && vk <= 255) return vk;
  return -1;
}

bool ParseAutomationScript(const std::string& text, std::vector<TAutomationEvent>& events,
                           std::string& error) {
  events.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  int32_t lastFrame = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;

    auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    TAutomationEvent e;
    if (!ParseInt(w[0], e.Frame) || e.Frame < 1) return fail("a frame number from 1 expected");
    if (e.Frame < lastFrame) return fail("frames must not decrease");
    lastFrame = e.Frame;
    if (w.size() < 2) return fail("a command expected after the frame");
    const std::string cmd = Lower(w[1]);
    if (cmd == "key") {
      if (w.size() != 4) return fail("key <name> down|up|press");
      e.Key = AutomationKeyCode(w[2]);
      if (e.Key < 0) return fail("unknown key '" + w[2] + "'");
      const std::string how = Lower(w[3]);
      if (how == "down" || how == "press") {
        e.Kind = TAutomationKind::KeyDown;
        events.push_back(e);
        if (how == "press") {
          TAutomationEvent up = e;
          up.Kind = TAutomationKind::KeyUp;
          up.Frame = e.Frame + 1;
          events.push_back(up);
        }
        continue;
      }
      if (how != "up") return fail("key action must be down, up or press");
      e.Kind = TAutomationKind::KeyUp;
    } else if (cmd == "mouse") {
      if (w.size() != 5) return fail("mouse <move|ldown|lup|rdown|rup|wheelup|wheeldown> <x> <y>");
      if (!ParseInt(w[3], e.X) || !ParseInt(w[4], e.Y)) return fail("mouse position expected");
      const std::string how = Lower(w[2]);
      e.Kind = TAutomationKind::MouseButton;
      if (how == "move")
        e.Kind = TAutomationKind::MouseMove;
      else if (how == "ldown")
        e.Message = WM_LBUTTONDOWN;
      else if (how == "lup")
        e.Message = WM_LBUTTONUP;
      else if (how == "rdown")
        e.Message = WM_RBUTTONDOWN;
      else if (how == "rup")
        e.Message = WM_RBUTTONUP;
      else if (how == "wheelup" || how == "wheeldown")
        e.Message = WM_MOUSEWHEEL, e.Notches = how == "wheelup" ? 1 : -1;
      else
        return fail("unknown mouse action '" + w[2] + "'");
    } else if (cmd == "screenshot") {
      if (w.size() != 3) return fail("screenshot <file.png>");
      e.Kind = TAutomationKind::Screenshot;
      e.Path = w[2];
    } else if (cmd == "quit") {
      if (w.size() != 2) return fail("quit takes no arguments");
      e.Kind = TAutomationKind::Quit;
    } else {
      return fail("unknown command '" + w[1] + "'");
    }
    events.push_back(e);
  }
  // A press's key-up may sort after later commands of the same frame.
  std::stable_sort(
      events.begin(), events.end(),
      [](const TAutomationEvent& a, const TAutomationEvent& b) { return a.Frame < b.Frame; });
  return true;
}

TAutomation* TAutomation::Instance() {
  static bool checked = false;
  static std::unique_ptr<TAutomation> instance;
  if (checked) return instance.get();
  checked = true;
  const char* path = std::getenv("WORMDRIFT_SCRIPT");
  if (!path || !*path) return nullptr;
  std::string script;
  try {
    const std::vector<uint8_t> bytes = ReadWholeFile(path, "Automation");
    script.assign(bytes.begin(), bytes.end());
  } catch (const TFileError&) {
    std::fprintf(stderr, "Automation: cannot read the script \"%s\"\n", path);
    std::exit(2);
  }
  std::vector<TAutomationEvent> events;
  std::string error;
  if (!ParseAutomationScript(script, events, error)) {
    std::fprintf(stderr, "Automation: %s: %s\n", path, error.c_str());
    std::exit(2);
  }
  instance = std::make_unique<TAutomation>(std::move(events));
  instance->InstallClock();
  return instance.get();
}

TAutomation::TAutomation(std::vector<TAutomationEvent> events) : Events_(std::move(events)) {}

void TAutomation::InstallClock() {
  SetCounterSource([this] { return Counter_; }, AutomationCounterFrequency);
}

void TAutomation::BeginPass(const std::function<void(const TAutomationEvent&)>& deliver) {
  ++Frame_;
  Counter_ += AutomationCounterPerPass;
  for (size_t i = Next_; i < Events_.size() && Events_[i].Frame <= Frame_; ++i) {
    const TAutomationEvent& e = Events_[i];
    if (e.Kind == TAutomationKind::KeyDown || e.Kind == TAutomationKind::KeyUp ||
        e.Kind == TAutomationKind::MouseMove || e.Kind == TAutomationKind::MouseButton)
      deliver(e);
  }
}

bool TAutomation::EndPass(const std::function<bool(const std::string& path)>& capture) {
  bool quit = false;
  while (Next_ < Events_.size() && Events_[Next_].Frame <= Frame_) {
    const TAutomationEvent& e = Events_[Next_++];
    if (e.Kind == TAutomationKind::Screenshot) {
      if (!capture(e.Path))
        std::fprintf(stderr, "Automation: screenshot \"%s\" failed\n", e.Path.c_str());
    } else if (e.Kind == TAutomationKind::Quit) {
      quit = true;
    }
  }
  return quit;
}
