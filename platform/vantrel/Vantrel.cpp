// Vantrel: the message display program. Waits hidden on the local socket of
// VantrelProtocol.h, shows each text it takes in a window of its own (the
// newest at the bottom, in view), and answers each once it is listed.
// Closing the window ends the program; the next text starts it again.
// One Vantrel a user: a lock beside the socket is held for the program's
// life, so of several started together all but one end at once. What a
// client may cost is bounded: MaxConnections at a time (a new one pushes
// out the oldest), one frame's bytes each, and a connection that stalls
// within a frame is dropped.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>

#include "platform/vantrel/VantrelProtocol.h"

namespace {

constexpr int MaxConnections = 16;
// How long a connection may stay in the middle of a frame.
constexpr int StallMs = 10000;

// The open connections, oldest first.
std::deque<QPointer<QLocalSocket>> Connections;

class TVantrelForm : public QWidget {
 public:
  TVantrelForm() {
    setWindowTitle("Vantrel");
    // The game must keep the focus: losing it would minimise a full-screen
    // game for every text it reports.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(560, 320);
    List_ = new QListWidget(this);
    List_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List_->setWordWrap(true);
    List_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* clear = new QPushButton("Clear", this);
    auto* close = new QPushButton("Close", this);
    connect(clear, &QPushButton::clicked, List_, &QListWidget::clear);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(clear);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List_);
    layout->addLayout(buttons);
  }

  void Show(const std::string& text) {
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace("\r\n", "\n").replace('\r', '\n');
    List_->addItem(shown);
    List_->scrollToBottom();
    if (!isVisible()) show();
    if (QGuiApplication::platformName() != "offscreen") raise();
  }

 private:
  QListWidget* List_ = nullptr;
};

// Takes the frames of one connection as they arrive; a frame that breaks
// the protocol ends the connection and nothing else. The buffer belongs to
// the handlers, which live as long as the socket: a client that hangs up
// while its answer is flushed fires disconnected inside flush(), and the
// loop below must still find its buffer then.
void Serve(QLocalSocket* socket, TVantrelForm* form) {
  std::erase_if(Connections, [](const QPointer<QLocalSocket>& s) { return s.isNull(); });
  if (Connections.size() >= size_t(MaxConnections)) {
    if (QLocalSocket* oldest = Connections.front()) oldest->abort();
    Connections.pop_front();
  }
  Connections.emplace_back(socket);
  auto buffer = std::make_shared<QByteArray>();
  auto* stall = new QTimer(socket);
  stall->setSingleShot(true);
  stall->setInterval(StallMs);
  QObject::connect(stall, &QTimer::timeout, socket, [socket] { socket->abort(); });
  QObject::connect(socket, &QLocalSocket::disconnected, socket,
                   [socket] { socket->deleteLater(); });
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, form, buffer, stall] {
    buffer->append(socket->readAll());
    while (buffer->size() >= 4) {
      const uint32_t length =
          vantrel::DecodeLength(reinterpret_cast<const uint8_t*>(buffer->constData()));
      if (length > vantrel::MaxFrameBytes) {
        std::fprintf(stderr, "Vantrel: refused a text of %u bytes\n", length);
        buffer->clear();
        socket->abort();
        return;
      }
      if (static_cast<uint64_t>(buffer->size()) < 4 + uint64_t(length)) break;
      const std::string text(buffer->constData() + 4, length);
      buffer->remove(0, 4 + static_cast<qsizetype>(length));
      form->Show(vantrel::DisplayedText(text));
      const char ack = static_cast<char>(vantrel::FrameAck);
      socket->write(&ack, 1);
      socket->flush();
      if (socket->state() != QLocalSocket::ConnectedState) return;
    }
    if (buffer->isEmpty())
      stall->stop();
    else
      stall->start();
  });
}

// Holds the lock beside the socket for the program's life; false when
// another Vantrel holds it.
bool TakeInstanceLock(const std::string& socketPath) {
  const std::string lock = socketPath + ".lock";
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::fprintf(stderr, "Vantrel: cannot open %s; running without it\n", lock.c_str());
    return true;
  }
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;  // the descriptor stays open
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vantrel");

  const std::string path = vantrel::SocketPath();
  if (path.empty()) {
    std::fprintf(stderr, "Vantrel: no private folder for the message socket\n");
    return 1;
  }
  const QString name = QString::fromStdString(path);

  // One Vantrel a user: when another one runs, it shows the texts.
  if (!TakeInstanceLock(path)) return 0;

  QLocalServer server;
  server.setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(name);  // a socket left by a Vantrel that died
  if (!server.listen(name)) {
    std::fprintf(stderr, "Vantrel: cannot listen on %s: %s\n", path.c_str(),
                 server.errorString().toLocal8Bit().constData());
    return 1;
  }

  TVantrelForm form;
  QObject::connect(&server, &QLocalServer::newConnection, &server, [&server, &form] {
    while (QLocalSocket* socket = server.nextPendingConnection()) Serve(socket, &form);
  });
  return app.exec();
}
