// The game's program body: the start-up sequence, the loop, and the general
// error handling for failures of the game's own files, which end the program
// with their text in a message box.
#include <cstdio>
#include <exception>
#include <string>

#include "config/uOptions.h"
#include "core/uT.h"
#include "frame/uApp.h"
#include "platform/Graphics.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "render/uV.h"
#include "screens/uW_Tarvik.h"

namespace {

int RunGame() {
  // Without a display neither the game nor the options tool it may start
  // can be seen; say so instead of running on invisibly.
  if (GraphicsBackEnd() != TGraphicsBackEnd::Null) {
    if (const std::string missing = MissingDisplay(); !missing.empty()) {
      std::fprintf(stderr, "Wormdrift: cannot open a window: %s\n", missing.c_str());
      return 1;
    }
  }
  InitProgramDir();
  // Without a settings file the options tool is started and the game ends;
  // settings it cannot read end it with a failing status.
  switch (LoadGameSettings()) {
    case TSettingsStart::Loaded: break;
    case TSettingsStart::OptionsStarted: return 0;
    case TSettingsStart::Failed: return 1;
  }
  InitPixelTables(Options.Width, Options.Height);
  // Its faults are reported once the log has started.
  const std::string publisherFault = ReadPublisherSettings();
  StartErrorLog();
  if (!publisherFault.empty()) ReportError(publisherFault);
  TMyApp app;
  const int32_t hr = app.Create_();
  if (hr >= 0) return app.Run();
  CheckD3D(hr);
  ReportMessage("Project: Failed initialization Direct3D");
  return 1;
}

}  // namespace

int main() {
  // Message boxes from the very start, before the window.
  UseWindowSystem();
  try {
    return RunGame();
  } catch (const TFileError& e) {
    PlatformMessageBox("Wormdrift", e.Message, TMessageBoxKind::Error);
  } catch (const std::exception& e) {
    PlatformMessageBox("Wormdrift", e.what(), TMessageBoxKind::Error);
  }
  return 1;
}
