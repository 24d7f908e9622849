// MainForm: the Qt dialog of the options window.
#include "options/MainForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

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
    switch (QMessageBox::question(
        this, QString::fromLatin1(FormCaption), QString::fromLatin1(SaveChangesText),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
      case QMessageBox::Yes: return TCloseAnswer::Yes;
      case QMessageBox::No: return TCloseAnswer::No;
      default: return TCloseAnswer::Cancel;
    }
  };
  Logic.ShowMessage = [this](const std::string& text) {
    if (ShowText) ShowText(text);
  };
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
    // The form's sizes are the least a control gets; the layout grows it to
    // what its texts need in the font of the platform.
    if (c.Width > 0) w->setMinimumSize(c.Width, c.Height);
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
  Arrange();
  PresetBox->setFocus();
}

namespace {

// The width a drop-down list needs to show each of the texts whole.
int DropDownWidth(const QComboBox* like, const QStringList& texts) {
  QComboBox probe;
  probe.setFont(like->font());
  probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
  probe.addItems(texts);
  return probe.sizeHint().width();
}

}  // namespace

void TForm1::Arrange() {
  using C = TControl;
  // None stands for the spare room of a row or column.
  const auto lay = [this](QBoxLayout* l, std::initializer_list<TControl> ids) {
    l->setContentsMargins(8, 6, 8, 6);
    l->setSpacing(l->direction() == QBoxLayout::TopToBottom ? 2 : 6);
    for (TControl id : ids)
      if (id == C::None)
        l->addStretch();
      else if (qobject_cast<QCheckBox*>(Control(id)))
        l->addWidget(Control(id), 0, Qt::AlignLeft);  // a click beside its text is no click
      else
        l->addWidget(Control(id));
  };
  lay(new QHBoxLayout(Control(C::GroupBox1)),
      {C::Label1, C::PresetBox, C::None, C::bTest, C::bSave, C::bRun, C::bExit});
  lay(new QHBoxLayout(GroupBox2), {C::ModeListBox, C::PixelDepthBox, C::RefreshRateBox, C::None,
                                   C::cbWindowed, C::None, C::FormatPanel});
  lay(new QVBoxLayout(Control(C::GroupBox3)),
      {C::cbMenuAnime, C::cbSkyGradient, C::cbSkyObjects, C::cbSimpleAnime, C::None});
  lay(new QVBoxLayout(Control(C::GroupBox4)),
      {C::cbVertSync, C::cbSoundEnabled, C::cbWaitGPU, C::cbSeparateLevel, C::None});
  lay(new QVBoxLayout(Control(C::GroupBox5)), {C::Label2});

  auto* effects = new QHBoxLayout;
  effects->addWidget(Control(C::GroupBox3), 1);
  effects->addWidget(Control(C::GroupBox4), 1);
  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(8, 4, 8, 8);
  form->setSpacing(4);
  effects->setSpacing(6);
  form->addWidget(Control(C::GroupBox1));
  form->addWidget(GroupBox2);
  form->addLayout(effects);
  form->addWidget(Control(C::GroupBox5), 1);

  // Lists and panels whose texts change get room for the widest they show.
  ModeListBox->setMinimumWidth(
      std::max(ModeListBox->minimumWidth(), DropDownWidth(ModeListBox, {"8888x8888"})));
  for (QComboBox* box : {PixelDepthBox, RefreshRateBox})
    box->setMinimumWidth(
        std::max(box->minimumWidth(), DropDownWidth(box, {"88 bit", "888 Hz"}) + 4));
  PresetBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const QFontMetrics panel(FormatPanel->font());
  int name = 0;
  for (const char* n : {"A2B10G10R10", "X8R8G8B8", "A8R8G8B8", "UNKNOWN"})
    name = std::max(name, panel.horizontalAdvance(QString::fromLatin1(n)));
  FormatPanel->setMinimumWidth(
      std::max(FormatPanel->minimumWidth(), name + 2 * FormatPanel->frameWidth() + 12));
  // The hint panel holds the longest hint of all, so it never changes size.
  const QFontMetrics hint(Label2->font());
  QSize most = Label2->minimumSize();
  for (const TControlInfo& c : Controls)
    most = most.expandedTo(hint.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop,
                                             DisplayText(c.Hint))
                               .size());
  Label2->setMinimumSize(most + QSize(2 * Label2->margin() + 4, 2 * Label2->margin() + 2));
  // A fixed-size dialog at the size its contents need.
  form->setSizeConstraint(QLayout::SetFixedSize);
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
  move(area.x() + (area.width() - outer.width()) / 2,
       area.y() + (area.height() - outer.height()) / 2);
}

void TForm1::ShowHintOf(TControl id) {
  Label2->setText(id == TControl::None ? QString() : DisplayText(ControlInfo(id).Hint));
}

void TForm1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window shown under the pointer is entered without being pointed at:
  // until the pointer moves, the panel shows the hint of the list that has
  // the focus.
  PointerAtShow = QCursor::pos();
  PointerMoved = false;
  ShowHintOf(TControl::PresetBox);
  if (QWindow* w = windowHandle()) w->installEventFilter(this);
}

TControl TForm1::ControlAt(const QPoint& global) const {
  for (QWidget* w = childAt(mapFromGlobal(global)); w; w = w->parentWidget())
    for (const TControlInfo& c : Controls)
      if (Control(c.Id) == w) return c.Id;
  return TControl::None;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (!PointerMoved && (type == QEvent::MouseMove || type == QEvent::Enter)) {
    if (QCursor::pos() == PointerAtShow) return QDialog::eventFilter(watched, event);
    PointerMoved = true;
    ShowHintOf(ControlAt(QCursor::pos()));
  }
  if (type == QEvent::Enter || type == QEvent::Leave || type == QEvent::WhatsThis) {
    for (const TControlInfo& c : Controls) {
      if (Control(c.Id) != watched) continue;
      if (type == QEvent::Enter && PointerMoved) ShowHintOf(c.Id);
      if (type == QEvent::Leave && PointerMoved) ShowHintOf(c.Parent);
      if (type == QEvent::WhatsThis && c.Id == TControl::bRun) {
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
