// Messages: the hand-over of reported texts to the message display program
// Vantrel over its local socket (see platform/vantrel/VantrelProtocol.h).
#include "platform/Messages.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/System.h"
#include "platform/vantrel/VantrelProtocol.h"

namespace {

// How long a started Vantrel may take to listen, and how long a listening
// one may take to answer; the game never waits longer than this.
constexpr int StartWaitMs = 5000;
constexpr int StartPollMs = 50;
constexpr int AckWaitMs = 10000;

enum class TSendResult { Taken, NobodyListens, Failed };

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WaitForAck(int fd) {
  pollfd pfd{fd, POLLIN, 0};
  int waited = 0;
  while (waited < AckWaitMs) {
    const int r = poll(&pfd, 1, 100);
    if (r < 0 && errno != EINTR) return false;
    if (r > 0) {
      uint8_t ack = 0;
      const ssize_t n = recv(fd, &ack, 1, 0);
      if (n < 0 && errno == EINTR) continue;
      return n == 1 && ack == vantrel::FrameAck;
    }
    waited += 100;
  }
  return false;
}

TSendResult Send(const std::string& socketPath, const std::string& text) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return TSendResult::Failed;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    const int err = errno;
    close(fd);
    return err == ENOENT || err == ECONNREFUSED ? TSendResult::NobodyListens
                                                : TSendResult::Failed;
  }
  const uint32_t length =
      static_cast<uint32_t>(std::min<size_t>(text.size(), vantrel::MaxFrameBytes));
  uint8_t header[4];
  vantrel::EncodeLength(length, header);
  const bool taken =
      WriteAll(fd, header, sizeof header) && WriteAll(fd, text.data(), length) && WaitForAck(fd);
  close(fd);
  return taken ? TSendResult::Taken : TSendResult::Failed;
}

bool StandardErrorOnly() {
  const char* mode = std::getenv("WORMDRIFT_MESSAGES");
  return mode && std::strcmp(mode, "stderr") == 0;
}

}  // namespace

bool HandOverMessage(const std::string& programDir, const std::string& text) {
  std::cerr << vantrel::DisplayedText(text) << std::endl;
  if (StandardErrorOnly()) return true;

  const std::string socketPath = vantrel::SocketPath();
  if (socketPath.empty()) return false;

  TSendResult result = Send(socketPath, text);
  if (result != TSendResult::NobodyListens) return result == TSendResult::Taken;

  // A Vantrel that ends before it listens (no display, say) is not waited for.
  auto exited = std::make_shared<std::atomic<bool>>(false);
  if (StartSiblingProgram(programDir, "Vantrel.exe", exited) < 32) return false;
  for (int waited = 0; waited < StartWaitMs && !*exited; waited += StartPollMs) {
    SleepMs(StartPollMs);
    result = Send(socketPath, text);
    if (result != TSendResult::NobodyListens) return result == TSendResult::Taken;
  }
  // One that ended may have found another Vantrel already listening.
  return *exited && Send(socketPath, text) == TSendResult::Taken;
}
