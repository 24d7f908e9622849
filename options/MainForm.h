// MainForm: the options window as a fixed-size Qt dialog over TOptionsForm.
// The dialog builds its controls from the control table, shows the logic's
// state after every action (Sync) and forwards what the user does; it has
// no state of its own beyond the widgets. Closing it asks "Save changes?"
// when the settings are modified.
// Depends on: options/Main, Qt 6 Widgets.
#pragma once

#include <QDialog>
#include <QPoint>
#include <array>
#include <functional>

#include "options/Main.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class TForm1 : public QDialog {
  Q_OBJECT

 public:
  // The logic outlives the dialog. Its ShowMessage becomes a message box
  // of this window.
  explicit TForm1(TOptionsForm& logic, QWidget* parent = nullptr);

  // The answer to "Save changes?"; a message box unless a test sets it.
  std::function<TCloseAnswer()> AskSaveChanges;
  // Shows a text in a message box; tests replace it to read the texts.
  std::function<void(const std::string&)> ShowText;

  QWidget* Control(TControl id) const { return Widgets[static_cast<size_t>(id)]; }
  // Shows the logic's state in the widgets.
  void Sync();
  // Centres the window on its screen.
  void Centre();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  // Lays the controls out in rows and columns in the form's order.
  void Arrange();
  void Connect();
  void SyncList(QComboBox* box, const TListBox& list);
  void ShowHintOf(TControl id);
  // The innermost control under a desktop position; None for none.
  TControl ControlAt(const QPoint& global) const;

  TOptionsForm& Logic;
  std::array<QWidget*, static_cast<size_t>(TControl::Count)> Widgets{};
  QComboBox *PresetBox = nullptr, *ModeListBox = nullptr, *PixelDepthBox = nullptr,
            *RefreshRateBox = nullptr;
  QCheckBox* cbWindowed = nullptr;
  std::array<QCheckBox*, FlagCount> FlagBoxes{};
  QLabel *FormatPanel = nullptr, *Label2 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QPushButton *bSave = nullptr, *bRun = nullptr, *bExit = nullptr;
  QPoint PointerAtShow;
  bool PointerMoved = false;
};

// Texts of the system use CR LF or a lone CR between lines; Qt wants LF.
QString DisplayText(const std::string& text);
