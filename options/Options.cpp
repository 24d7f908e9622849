// Options: the options tool's program body. Creates the application and the
// one window and runs until the window closes. With the environment
// variable WORMDRIFT_OPTIONS_SCREENSHOT set to a file name, the window is
// saved there as a PNG once it is shown and the tool then ends (for tests
// and documentation).
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/uCaps.h"
#include "core/uT.h"
#include "options/MainForm.h"
#include "platform/Window.h"

int main(int argc, char** argv) {
  // Qt's loop reads no SDL events: a SIGTERM must end the tool itself.
  LeaveSignalsToTheSystem();
  // Qt would only print that it cannot connect and abort; with a platform
  // of its own choosing (offscreen for tests) it needs no display.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string qpa = platform ? platform : "";
  if (qpa.empty() || qpa.starts_with("xcb") || qpa.starts_with("wayland")) {
    if (const std::string missing = MissingDisplay(); !missing.empty()) {
      std::fprintf(stderr, "Options: cannot open a window: %s\n", missing.c_str());
      return 1;
    }
  }
  QApplication app(argc, argv);
  try {
    TOptionsForm logic;
    TForm1 form(logic);
    IDirect3D8* d3d = CreateD3D(form.ShowText);
    const bool ok = logic.Create(d3d);
    if (d3d) d3d->Release();
    if (!ok) return 1;  // no adapter: the messages are shown, the tool ends
    form.Sync();
    form.show();
    form.Centre();
    if (const char* shot = std::getenv("WORMDRIFT_OPTIONS_SCREENSHOT"); shot && *shot) {
      const QString path = QString::fromLocal8Bit(shot);
      // A scripted run ends once its picture is taken.
      QTimer::singleShot(500, &form, [&form, path] {
        form.grab().save(path, "PNG");
        // exit, not quit: a modified form would ask "Save changes?".
        QCoreApplication::exit(0);
      });
    }
    return app.exec();
  } catch (const TFileError& e) {
    QMessageBox::critical(nullptr, QStringLiteral("Wormdrift Options"), DisplayText(e.Message));
    return 1;
  }
}
