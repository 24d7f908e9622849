// Vantrel: the message display program. Waits hidden on the local socket of
// VantrelProtocol.h, shows each text it takes in a window of its own (the
// newest at the bottom, in view), and answers each once it is listed.
// Closing the window ends the program; the next text starts it again.
#include <QApplication>
#include <QByteArray>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

#include "platform/vantrel/VantrelProtocol.h"

namespace {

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
// the protocol ends the connection and nothing else.
void Serve(QLocalSocket* socket, TVantrelForm* form) {
  auto* buffer = new QByteArray;
  QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, buffer] {
    delete buffer;
    socket->deleteLater();
  });
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, form, buffer] {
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
      if (static_cast<uint64_t>(buffer->size()) < 4 + uint64_t(length)) return;
      const std::string text(buffer->constData() + 4, length);
      buffer->remove(0, 4 + static_cast<qsizetype>(length));
      form->Show(vantrel::DisplayedText(text));
      const char ack = static_cast<char>(vantrel::FrameAck);
      socket->write(&ack, 1);
      socket->flush();
    }
  });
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

  // One Vantrel a user: when another one already answers, it shows the texts.
  {
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) return 0;
  }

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
