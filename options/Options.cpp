// Options: the options tool's program body. Creates the application and the
// one window and runs until the window closes. With the environment
// variable WORMDRIFT_OPTIONS_SCREENSHOT set to a file name, the window is
// saved there as a PNG once it is shown and the tool then ends (for tests
// and documentation).
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <cstdlib>

#include "config/uCaps.h"
#include "core/uT.h"
#include "options/MainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  try {
    TOptionsForm logic;
    TForm1 form(logic);
    IDirect3D8* d3d = CreateD3D(form.ShowText);
    const bool ok = logic.Create(d3d);
    if (d3d) d3d->Release();
    if (!ok) return 0;  // no adapter: the messages are shown, the tool ends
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
