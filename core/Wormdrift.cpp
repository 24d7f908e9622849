// The game's program body: the start-up sequence, the loop, and the general
// error handling for failures of the game's own files, which end the program
// with their text in a message box.
#include <cstdio>
#include <exception>

#include "config/uOptions.h"
#include "core/uApp.h"
#include "core/uT.h"
#include "render/uV.h"
#include "platform/System.h"
#include "platform/Window.h"

namespace {

int RunGame() {
  InitProgramDir();
  // Without a settings file the options tool is started and the game ends.
  if (!LoadGameSettings()) return 0;
  InitPixelTables(Options.Width, Options.Height);
  StartErrorLog();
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
