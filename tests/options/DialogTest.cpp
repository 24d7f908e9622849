// The Qt dialog over the form's logic, on the offscreen platform: what the
// user sees after each action and that closing asks when it must.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "OptionsFixture.h"
#include "options/MainForm.h"

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when run by hand
    static int argc = 1;
    static char name[] = "test_options";
    static char* argv[] = {name, nullptr};
    App = new QApplication(argc, argv);
  }
  void TearDown() override { delete App; }
  QApplication* App = nullptr;
};
const auto* const QtEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class DialogTest : public OptionsFormTest {
 protected:
  void Open() {
    ASSERT_TRUE(Form.Create(&A));
    Dialog = std::make_unique<TForm1>(Form);
    Dialog->ShowText = [this](const std::string& t) { Messages.push_back(t); };
    Dialog->AskSaveChanges = [this] {
      ++Asked;
      return Answer;
    };
    Dialog->Sync();
    Dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
  }
  template <typename T>
  T* W(TControl id) {
    return qobject_cast<T*>(Dialog->Control(id));
  }
  void Click(TControl id) { QTest::mouseClick(Dialog->Control(id), Qt::LeftButton); }
  void Pick(TControl id, const QString& item) {
    auto* box = W<QComboBox>(id);
    const int i = box->findText(item);
    ASSERT_GE(i, 0) << item.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
  }

  std::unique_ptr<TForm1> Dialog;
  TCloseAnswer Answer = TCloseAnswer::Cancel;
  int Asked = 0;
};

TEST_F(DialogTest, ShowsTheFormAtItsSize) {
  Open();
  // At least the form's size, grown to its texts, and fixed.
  EXPECT_GE(Dialog->width(), 476);
  EXPECT_GE(Dialog->height(), 272);
  EXPECT_EQ(Dialog->minimumSize(), Dialog->maximumSize());
  EXPECT_FALSE(Dialog->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(Dialog->windowFlags() & Qt::WindowTitleHint);
  EXPECT_FALSE(Dialog->windowTitle().isEmpty());
  EXPECT_EQ(W<QComboBox>(TControl::PresetBox)->count(), 6);
  EXPECT_EQ(W<QComboBox>(TControl::PresetBox)->currentText(), "Good Quality");
  EXPECT_EQ(W<QPushButton>(TControl::bRun)->text(), "Run game");
  EXPECT_FALSE(W<QPushButton>(TControl::bTest)->isEnabled());
  EXPECT_EQ(W<QPushButton>(TControl::bTest)->toolTip(), "Not available");
  EXPECT_TRUE(W<QCheckBox>(TControl::cbSoundEnabled)->toolTip().isEmpty());
  EXPECT_EQ(W<QLabel>(TControl::FormatPanel)->text(), "X8R8G8B8");
}

TEST_F(DialogTest, FirstStartSaveAndModifiedAgain) {
  Open();
  EXPECT_EQ(Dialog->windowTitle(), "Wormdrift Options *");
  EXPECT_TRUE(W<QPushButton>(TControl::bSave)->isEnabled());
  EXPECT_FALSE(W<QPushButton>(TControl::bRun)->isEnabled());
  EXPECT_FALSE(W<QCheckBox>(TControl::cbWindowed)->isChecked());
  EXPECT_FALSE(W<QCheckBox>(TControl::cbMenuAnime)->isEnabled());

  Click(TControl::bSave);
  EXPECT_EQ(Dialog->windowTitle(), "Wormdrift Options");
  EXPECT_FALSE(W<QPushButton>(TControl::bSave)->isEnabled());
  EXPECT_TRUE(W<QPushButton>(TControl::bRun)->isEnabled());
  EXPECT_EQ(SettingsBytes().substr(0, 48), "Preset               2\r\nWindowed             0\r\n");

  Pick(TControl::PresetBox, "User choice");
  ASSERT_TRUE(W<QCheckBox>(TControl::cbMenuAnime)->isEnabled());
  Click(TControl::bSave);
  Click(TControl::cbMenuAnime);
  EXPECT_EQ(Dialog->windowTitle(), "Wormdrift Options *");
  EXPECT_FALSE(W<QPushButton>(TControl::bRun)->isEnabled());
}

TEST_F(DialogTest, CancelOnCloseKeepsItOpen) {
  Open();
  Pick(TControl::PresetBox, "Best Performance");
  Dialog->close();
  EXPECT_EQ(Asked, 1);
  EXPECT_TRUE(Dialog->isVisible());
  EXPECT_EQ(W<QComboBox>(TControl::ModeListBox)->currentText(), "640x480");
  Answer = TCloseAnswer::No;
  Click(TControl::bExit);
  EXPECT_EQ(Asked, 2);
  EXPECT_FALSE(Dialog->isVisible());
  EXPECT_FALSE(std::filesystem::exists(OptionsFileName));
}

TEST_F(DialogTest, RunStartsTheGameAndCloses) {
  Open();
  Click(TControl::bSave);
  Click(TControl::bRun);
  EXPECT_EQ(Started.size(), 1u);
  EXPECT_FALSE(Dialog->isVisible());
  EXPECT_EQ(Asked, 0);
}

TEST_F(DialogTest, WindowedShowsTheDesktopOnA1024x768Desktop) {
  Open();
  Pick(TControl::PresetBox, "User choice");
  Click(TControl::cbWindowed);
  auto* modes = W<QComboBox>(TControl::ModeListBox);
  QStringList items;
  for (int i = 0; i < modes->count(); ++i) items << modes->itemText(i);
  EXPECT_EQ(items, QStringList({"640x480", "800x600", "1024x768"}));
  auto* depth = W<QComboBox>(TControl::PixelDepthBox);
  ASSERT_TRUE(depth->isEditable());
  EXPECT_EQ(depth->lineEdit()->text(), "32 bit");
  EXPECT_FALSE(depth->isEnabled());
  EXPECT_EQ(W<QComboBox>(TControl::RefreshRateBox)->lineEdit()->text(), "60 Hz");
  EXPECT_EQ(W<QGroupBox>(TControl::GroupBox2)->title(), "Window size");
  Click(TControl::cbWindowed);
  EXPECT_FALSE(depth->isEditable());
  EXPECT_TRUE(depth->isEnabled());
  EXPECT_EQ(modes->count(), 4);
  EXPECT_EQ(W<QGroupBox>(TControl::GroupBox2)->title(), "Screen resolution");
}

TEST_F(DialogTest, HintLineFollowsTheMouseAndHelpAnswersOnRun) {
  Open();
  QCursor::setPos(Dialog->mapToGlobal(QPoint(1, 1)));  // the pointer has moved
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(Dialog->Control(TControl::cbWaitGPU), &enter);
  EXPECT_TRUE(W<QLabel>(TControl::Label2)->text().startsWith("Wait for GPU: instructs"));
  EXPECT_EQ(W<QLabel>(TControl::Label2)->text().count('\n'), 2);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Dialog->Control(TControl::cbWaitGPU), &leave);
  EXPECT_TRUE(W<QLabel>(TControl::Label2)->text().isEmpty());  // GroupBox4 has no hint
  QEvent help(QEvent::WhatsThis);
  QApplication::sendEvent(Dialog->Control(TControl::bRun), &help);
  EXPECT_EQ(Messages, std::vector<std::string>{"11111111"});
}

TEST_F(DialogTest, HintPanelStartsWithThePresetsHintUntilThePointerMoves) {
  QCursor::setPos(QPoint(3, 3));
  Open();
  const QString preset = DisplayText(ControlInfo(TControl::PresetBox).Hint);
  EXPECT_EQ(W<QLabel>(TControl::Label2)->text(), preset);
  // Shown under a pointer that has not moved: entering is no pointing.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(Dialog->Control(TControl::cbSeparateLevel), &enter);
  EXPECT_EQ(W<QLabel>(TControl::Label2)->text(), preset);
  QCursor::setPos(QPoint(4, 3));
  QApplication::sendEvent(Dialog->Control(TControl::cbSeparateLevel), &enter);
  EXPECT_TRUE(W<QLabel>(TControl::Label2)->text().startsWith("Load level from separate file:"));
}

// Every caption, item and hint whole in the platform's default font: each
// control at least as large as its texts need, and inside its box.
class DialogFitTest : public DialogTest {
 protected:
  void ExpectAllFits(const char* state) {
    Dialog->grab().save(QString::fromLatin1(WD_BINARY_DIR "/options-%1.png").arg(state));
    for (const TControlInfo& c : Controls) {
      QWidget* w = Dialog->Control(c.Id);
      const std::string where = std::string(state) + " " + c.Name;
      EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << where;
      const QFontMetrics fm(w->font());
      int need = 0, needHeight = 0;
      if (auto* box = qobject_cast<QComboBox*>(w)) {
        QComboBox probe;
        probe.setFont(box->font());
        probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (int i = 0; i < box->count(); ++i) probe.addItem(box->itemText(i));
        if (box->isEditable()) {
          probe.addItem(box->lineEdit()->text());
          EXPECT_GE(box->lineEdit()->width(), fm.horizontalAdvance(box->lineEdit()->text()))
              << where;
        }
        need = probe.sizeHint().width();
        needHeight = probe.sizeHint().height();
      } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        need = fm.horizontalAdvance(group->title());
      } else if (c.Id == TControl::Label2) {
        for (const TControlInfo& other : Controls) {
          const QSize text = fm.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop,
                                             DisplayText(other.Hint))
                                 .size();
          EXPECT_GE(W<QLabel>(c.Id)->contentsRect().width(), text.width()) << other.Name;
          EXPECT_GE(W<QLabel>(c.Id)->contentsRect().height(), text.height()) << other.Name;
        }
      } else if (c.Id == TControl::FormatPanel) {
        need = fm.horizontalAdvance(W<QLabel>(c.Id)->text());
        EXPECT_GE(W<QLabel>(c.Id)->contentsRect().width(), need) << where;
      } else {
        need = w->sizeHint().width();
        needHeight = w->sizeHint().height();
      }
      EXPECT_GE(w->width(), need) << where;
      EXPECT_GE(w->height(), needHeight) << where;
    }
  }
};

TEST_F(DialogFitTest, EveryTextIsWholeAtTheDefaultFont) {
  Open();
  ExpectAllFits("firststart");
  Pick(TControl::PresetBox, "User choice");
  Click(TControl::cbWindowed);
  ASSERT_TRUE(W<QComboBox>(TControl::PixelDepthBox)->isEditable());
  ExpectAllFits("windowed");
}

}  // namespace
