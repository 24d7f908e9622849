// Messages: the hand-over of reported texts to the message display program
// Vantrel over its local socket (see platform/vantrel/VantrelProtocol.h).
#include "platform/Messages.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>

#include "platform/System.h"
#include "platform/vantrel/VantrelProtocol.h"

namespace {

// How long a started Vantrel may take to listen, and how long a listening
// one may take to answer; the game never waits longer than this. After a
// listener failed to answer, texts skip the hand-over for QuietMs.
constexpr int StartWaitMs = 5000;
constexpr int StartPollMs = 50;
constexpr int AckWaitMs = 500;
constexpr int QuietMs = 30000;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The socket whose listener last failed to answer, and until when it is
// left alone.
std::mutex QuietLock;
std::string QuietSocket;
int64_t QuietUntilMs = 0;

void Quieten(const std::string& socketPath) {
  const std::lock_guard<std::mutex> hold(QuietLock);
  QuietSocket = socketPath;
  QuietUntilMs = NowMs() + QuietMs;
}

bool IsQuiet(const std::string& socketPath) {
  const std::lock_guard<std::mutex> hold(QuietLock);
  return socketPath == QuietSocket && NowMs() < QuietUntilMs;
}

enum class TSendResult { Taken, NobodyListens, NoAnswer, HungUp, Failed };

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

TSendResult WaitForAck(int fd) {
  pollfd pfd{fd, POLLIN, 0};
  const int64_t end = NowMs() + AckWaitMs;
  for (;;) {
    const int64_t left = end - NowMs();
    if (left <= 0) return TSendResult::NoAnswer;
    const int r = poll(&pfd, 1, int(left));
    if (r < 0 && errno != EINTR) return TSendResult::Failed;
    if (r > 0) {
      uint8_t ack = 0;
      const ssize_t n = recv(fd, &ack, 1, 0);
      if (n < 0 && errno == EINTR) continue;
      return n == 1 && ack == vantrel::FrameAck ? TSendResult::Taken : TSendResult::HungUp;
    }
  }
}

TSendResult Send(const std::string& socketPath, const std::string& text, int& error) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = errno;
    return TSendResult::Failed;
  }
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    error = errno;
    close(fd);
    return error == ENOENT || error == ECONNREFUSED ? TSendResult::NobodyListens
                                                    : TSendResult::Failed;
  }
  const uint32_t length =
      static_cast<uint32_t>(std::min<size_t>(text.size(), vantrel::MaxFrameBytes));
  uint8_t header[4];
  vantrel::EncodeLength(length, header);
  TSendResult result = TSendResult::HungUp;
  if (WriteAll(fd, header, sizeof header) && WriteAll(fd, text.data(), length))
    result = WaitForAck(fd);
  close(fd);
  return result;
}

// The outcome of a send that reached a listener, with what went wrong.
bool Outcome(TSendResult result, const std::string& socketPath, int error, TMessageFault& fault) {
  switch (result) {
    case TSendResult::Taken: return true;
    case TSendResult::NoAnswer:
      Quieten(socketPath);
      fault.Why = "the program listening on \"" + socketPath + "\" did not answer within " +
                  std::to_string(AckWaitMs) + " ms";
      return false;
    case TSendResult::HungUp:
      fault.Why = "the program listening on \"" + socketPath +
                  "\" hung up without taking the text; it is not Vantrel or it refused the text";
      return false;
    case TSendResult::NobodyListens:
      fault.Why = "nobody listens on \"" + socketPath + "\"";
      return false;
    case TSendResult::Failed: break;
  }
  fault.Why = "cannot reach \"" + socketPath + "\": " + std::strerror(error);
  return false;
}

bool StandardErrorOnly() {
  const char* mode = std::getenv("WORMDRIFT_MESSAGES");
  return mode && std::strcmp(mode, "stderr") == 0;
}

}  // namespace

bool HandOverMessage(const std::string& programDir, const std::string& text, TMessageFault* fault) {
  TMessageFault ignored;
  TMessageFault& f = fault ? *fault : ignored;
  f = TMessageFault{};
  std::cerr << vantrel::DisplayedText(text) << std::endl;
  if (StandardErrorOnly()) return true;
  const std::string socketPath = vantrel::SocketPath();
  if (socketPath.empty()) {
    f.Why = "no private folder for the message socket: \"$XDG_RUNTIME_DIR\" and \"/tmp/wormdrift-" +
            std::to_string(getuid()) +
            "\" are missing, not a folder of this user, or open to others";
    return false;
  }
  if (IsQuiet(socketPath)) {
    f.Why = "the program listening on \"" + socketPath +
            "\" did not answer a moment ago; not asked again yet";
    return false;
  }

  int error = 0;
  TSendResult result = Send(socketPath, text, error);
  if (result != TSendResult::NobodyListens) return Outcome(result, socketPath, error, f);

  // A Vantrel that ends before it listens (no display, say) is not waited for.
  auto exited = std::make_shared<std::atomic<bool>>(false);
  if (StartSiblingProgram(programDir, "Vantrel.exe", exited) < 32) {
    f.ProgramMissing = true;
    f.Why = "Vantrel could not be started from \"" + programDir + "\"";
    return false;
  }
  for (int waited = 0; waited < StartWaitMs && !*exited; waited += StartPollMs) {
    SleepMs(StartPollMs);
    result = Send(socketPath, text, error);
    if (result != TSendResult::NobodyListens) return Outcome(result, socketPath, error, f);
  }
  // One that ended may have found another Vantrel already listening.
  if (*exited) {
    result = Send(socketPath, text, error);
    if (result != TSendResult::NobodyListens) return Outcome(result, socketPath, error, f);
    f.Why = "Vantrel ended without listening on \"" + socketPath + "\"";
    return false;
  }
  Quieten(socketPath);
  f.Why = "Vantrel did not listen on \"" + socketPath + "\" within " + std::to_string(StartWaitMs) +
          " ms";
  return false;
}
