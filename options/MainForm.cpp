// MainForm: the Qt dialog of the options window.
#include "options/MainForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

QString DisplayText(const std::string& text) {
  QString s = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

TForm1::TForm1(TOptionsForm& logic, QWidget* parent) : QDialog(parent), Logic(logic) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                 Qt::WindowContextHelpButtonHint);
  ShowText = [this](const std::string& text) {
    QMessageBox::information(this, QString::fromLatin1(FormCaption), DisplayText(text));
  };
  AskSaveChanges = [this] {
    switch (QMessageBox::question(this, QString::fromLatin1(FormCaption),
                                  QString::fromLatin1(SaveChangesText),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
      case QMessageBox::Yes: return TCloseAnswer::Yes;
      case QMessageBox::No: return TCloseAnswer::No;
      default: return TCloseAnswer::Cancel;
    }
  };
  Logic.ShowMessage = [this](const std::string& text) {
    if (ShowText) ShowText(text);
  };
  // A small, narrow dialog face, close to the form's 8-point one, so the
  // captions fit the controls' sizes.
  QFont f(QStringLiteral("DejaVu Sans Condensed"));
  f.setPixelSize(11);
  setFont(f);
  setFixedSize(FormClientWidth, FormClientHeight);
  Build();
  Connect();
  Sync();
}

void TForm1::Build() {
  for (const TControlInfo& c : Controls) {
    QWidget* parent = c.Parent == TControl::None ? this : Control(c.Parent);
    QWidget* w = nullptr;
    const QString caption = QString::fromLatin1(c.Caption);
    switch (c.Kind) {
      case TControlKind::GroupBox: w = new QGroupBox(caption, parent); break;
      case TControlKind::Label: w = new QLabel(caption, parent); break;
      case TControlKind::DropDown: {
        auto* box = new QComboBox(parent);
        box->setMaxVisibleItems(16);
        w = box;
        break;
      }
      case TControlKind::Button: {
        auto* b = new QPushButton(caption, parent);
        b->setAutoDefault(false);
        if (*c.Hint) b->setToolTip(DisplayText(c.Hint));  // only buttons show tooltips
        w = b;
        break;
      }
      case TControlKind::CheckBox: w = new QCheckBox(caption, parent); break;
      case TControlKind::Panel: {
        auto* p = new QLabel(parent);
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setAlignment(Qt::AlignCenter);
        w = p;
        break;
      }
    }
    w->setObjectName(QString::fromLatin1(c.Name));
    if (c.Width > 0)
      w->setGeometry(c.Left, c.Top, c.Width, c.Height);
    else {
      w->adjustSize();
      w->move(c.Left, c.Top);
    }
    w->installEventFilter(this);
    Widgets[static_cast<size_t>(c.Id)] = w;
  }
  PresetBox = static_cast<QComboBox*>(Control(TControl::PresetBox));
  for (const TPresetInfo& p : Presets) PresetBox->addItem(QString::fromLatin1(p.Name));
  ModeListBox = static_cast<QComboBox*>(Control(TControl::ModeListBox));
  PixelDepthBox = static_cast<QComboBox*>(Control(TControl::PixelDepthBox));
  RefreshRateBox = static_cast<QComboBox*>(Control(TControl::RefreshRateBox));
  cbWindowed = static_cast<QCheckBox*>(Control(TControl::cbWindowed));
  for (int f = 0; f < FlagCount; ++f)
    FlagBoxes[f] = static_cast<QCheckBox*>(Control(FlagControl(static_cast<TFlag>(f))));
  FormatPanel = static_cast<QLabel*>(Control(TControl::FormatPanel));
  Label2 = static_cast<QLabel*>(Control(TControl::Label2));
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  GroupBox2 = static_cast<QGroupBox*>(Control(TControl::GroupBox2));
  bSave = static_cast<QPushButton*>(Control(TControl::bSave));
  bRun = static_cast<QPushButton*>(Control(TControl::bRun));
  bExit = static_cast<QPushButton*>(Control(TControl::bExit));
  Control(TControl::bTest)->setEnabled(false);  // there is nothing to test yet
  bRun->setWhatsThis(QStringLiteral("1"));      // the one control with help
  PresetBox->setFocus();
}

void TForm1::Connect() {
  connect(PresetBox, &QComboBox::activated, this, [this](int i) {
    Logic.ChoosePreset(i);
    Sync();
  });
  connect(ModeListBox, &QComboBox::activated, this, [this](int i) {
    Logic.ChooseMode(i);
    Sync();
  });
  connect(PixelDepthBox, &QComboBox::activated, this, [this](int i) {
    Logic.ChooseDepth(i);
    Sync();
  });
  connect(RefreshRateBox, &QComboBox::activated, this, [this](int i) {
    Logic.ChooseRate(i);
    Sync();
  });
  connect(cbWindowed, &QCheckBox::clicked, this, [this](bool on) {
    Logic.ToggleWindowed(on);
    Sync();
  });
  for (int f = 0; f < FlagCount; ++f)
    connect(FlagBoxes[f], &QCheckBox::clicked, this, [this, f](bool on) {
      Logic.SetFlag(static_cast<TFlag>(f), on);
      Sync();
    });
  connect(bSave, &QPushButton::clicked, this, [this] {
    Logic.Save();
    Sync();
  });
  connect(bRun, &QPushButton::clicked, this, [this] {
    Logic.RunGame();
    close();
  });
  connect(bExit, &QPushButton::clicked, this, &QWidget::close);
}

void TForm1::SyncList(QComboBox* box, const TListBox& list) {
  const QSignalBlocker block(box);
  box->clear();
  box->setEditable(list.EditStyle);
  if (list.EditStyle) {
    box->lineEdit()->setText(DisplayText(list.Text));
  } else {
    for (const std::string& item : list.Items) box->addItem(DisplayText(item));
    box->setCurrentIndex(list.Index);
  }
  box->setEnabled(list.Enabled);
}

void TForm1::Sync() {
  setWindowTitle(QString::fromLatin1(Logic.Caption.c_str()));
  {
    const QSignalBlocker block(PresetBox);
    PresetBox->setCurrentIndex(Logic.PresetIndex);
  }
  SyncList(ModeListBox, Logic.ModeList);
  SyncList(PixelDepthBox, Logic.DepthList);
  SyncList(RefreshRateBox, Logic.RateList);
  {
    const QSignalBlocker block(cbWindowed);
    cbWindowed->setChecked(Logic.Windowed.Checked);
    cbWindowed->setEnabled(Logic.Windowed.Enabled);
  }
  for (int f = 0; f < FlagCount; ++f) {
    const QSignalBlocker block(FlagBoxes[f]);
    FlagBoxes[f]->setChecked(Logic.Flags[f].Checked);
    FlagBoxes[f]->setEnabled(Logic.Flags[f].Enabled);
  }
  FormatPanel->setText(QString::fromLatin1(Logic.FormatText.c_str()));
  FormatPanel->setEnabled(Logic.FormatEnabled);
  GroupBox2->setTitle(QString::fromLatin1(Logic.ScreenModeCaption.c_str()));
  bSave->setEnabled(Logic.SaveEnabled);
  bRun->setEnabled(Logic.RunEnabled);
}

void TForm1::Centre() {
  const QScreen* s = screen();
  if (!s) return;
  const QRect area = s->geometry();
  const QSize outer = frameGeometry().size();
  move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TForm1::ShowHintOf(TControl id) {
  Label2->setText(id == TControl::None ? QString() : DisplayText(ControlInfo(id).Hint));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::Leave ||
      event->type() == QEvent::WhatsThis) {
    for (const TControlInfo& c : Controls) {
      if (Control(c.Id) != watched) continue;
      if (event->type() == QEvent::Enter) ShowHintOf(c.Id);
      if (event->type() == QEvent::Leave) ShowHintOf(c.Parent);
      if (event->type() == QEvent::WhatsThis && c.Id == TControl::bRun) {
        if (ShowText) ShowText(HelpText);
        return true;
      }
      break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (Logic.CanClose(AskSaveChanges)) {
    event->accept();
  } else {
    event->ignore();
  }
  Sync();
}
