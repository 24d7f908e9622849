// The hand-over of reported texts: standard error alone, the frame on the
// socket as a listener sees it, and a real Vantrel started on demand under
// Qt's offscreen platform.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnv.h"
#include "platform/Messages.h"
#include "platform/vantrel/VantrelProtocol.h"

namespace fs = std::filesystem;

namespace {

// A runtime folder of the test's own, so no Vantrel of the user is reached.
class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wd-msg-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Runtime = pattern;
    Env.emplace("XDG_RUNTIME_DIR", Runtime.c_str());
    Messages.emplace("WORMDRIFT_MESSAGES", nullptr);
    Socket = vantrel::SocketPath();
    ASSERT_EQ(Socket, Runtime + "/wormdrift-vantrel.sock");
  }
  void TearDown() override {
    Messages.reset();
    Env.reset();
    fs::remove_all(Runtime);
  }

  int Listen() {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, Socket.c_str());
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(fd, 4), 0);
    return fd;
  }

  std::string Runtime, Socket;
  std::optional<TScopedEnv> Env, Messages;
};

std::string ReadFrame(int fd) {
  uint8_t header[4];
  if (recv(fd, header, 4, MSG_WAITALL) != 4) return "<no header>";
  std::string text(vantrel::DecodeLength(header), '\0');
  if (!text.empty() && recv(fd, text.data(), text.size(), MSG_WAITALL) != ssize_t(text.size()))
    return "<short>";
  return text;
}

TEST(MessagesStderrTest, StandardErrorModeEchoesTheShownPartAndSucceeds) {
  TScopedEnv mode("WORMDRIFT_MESSAGES", "stderr");
  ::testing::internal::CaptureStderr();
  const bool taken = HandOverMessage("/nonexistent", "!1234#TGroup.Step: bad code\r\nnext");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(taken);
  EXPECT_EQ(err, "TGroup.Step: bad code\r\nnext\n");
}

TEST(MessagesProtocolTest, ShownTextIsThePartAfterTheFirstHash) {
  EXPECT_EQ(vantrel::DisplayedText("!42#a#b"), "a#b");
  EXPECT_EQ(vantrel::DisplayedText("no number"), "no number");
  EXPECT_EQ(vantrel::DisplayedText("!7#"), "");
  uint8_t bytes[4];
  vantrel::EncodeLength(0x01020304u, bytes);
  EXPECT_EQ(bytes[0], 4);
  EXPECT_EQ(bytes[3], 1);
  EXPECT_EQ(vantrel::DecodeLength(bytes), 0x01020304u);
}

// The socket's folder: the first private one of the runtime folder the
// environment names, the user's runtime folder, a folder of the temporary
// folder; none when another user made that one first.
TEST_F(MessagesTest, TheSocketLivesInTheFirstPrivateFolderAndNowhereElse) {
  const std::string open = Runtime + "/open", user = Runtime + "/user", tmp = Runtime + "/tmp";
  for (const std::string& dir : {open, user, tmp}) fs::create_directory(dir);
  chmod(open.c_str(), 0777);
  chmod(user.c_str(), 0700);
  chmod(tmp.c_str(), 01777);
  const std::string own = tmp + "/wormdrift-" + std::to_string(getuid());
  EXPECT_EQ(vantrel::SocketPathIn(user.c_str(), open, tmp), user + "/wormdrift-vantrel.sock");
  EXPECT_EQ(vantrel::SocketPathIn(open.c_str(), user, tmp), user + "/wormdrift-vantrel.sock")
      << "a runtime folder others may write is passed over";
  EXPECT_EQ(vantrel::SocketPathIn(nullptr, user, tmp), user + "/wormdrift-vantrel.sock")
      << "the user's runtime folder serves when the environment does not name it";
  EXPECT_EQ(vantrel::SocketPathIn("relative", Runtime + "/none", tmp), own + "/vantrel.sock");
  struct stat st;
  ASSERT_EQ(lstat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Made first by someone else (open to others here): no place at all.
  fs::remove(own);
  fs::create_directory(own);
  chmod(own.c_str(), 0777);
  EXPECT_EQ(vantrel::SocketPathIn(open.c_str(), Runtime + "/none", tmp), "");
}

TEST_F(MessagesTest, AListenerGetsOneFrameAndItsAckEndsTheHandOver) {
  const int server = Listen();
  std::string received;
  std::thread listener([&] {
    const int client = accept(server, nullptr, nullptr);
    received = ReadFrame(client);
    const uint8_t ack = vantrel::FrameAck;
    send(client, &ack, 1, MSG_NOSIGNAL);
    close(client);
  });
  EXPECT_TRUE(HandOverMessage("/nonexistent", "!99#Level 3: no Exit"));
  listener.join();
  EXPECT_EQ(received, "!99#Level 3: no Exit");
  close(server);
}

TEST_F(MessagesTest, AListenerThatHangsUpWithoutAckHasNotTakenTheText) {
  const int server = Listen();
  std::thread listener([&] {
    const int client = accept(server, nullptr, nullptr);
    ReadFrame(client);
    close(client);
  });
  EXPECT_FALSE(HandOverMessage("/nonexistent", "!1#lost"));
  listener.join();
  close(server);
}

TEST_F(MessagesTest, NobodyListeningAndNoProgramToStartFails) {
  // A stale socket file of a display program that died, and no program.
  EXPECT_FALSE(HandOverMessage(Runtime, "!1#nobody"));
  close(Listen());
  EXPECT_FALSE(HandOverMessage(Runtime, "!1#nobody"));
}

TEST_F(MessagesTest, ADisplayProgramThatEndsAtOnceIsNotReached) {
  const std::string fake = Runtime + "/Vantrel";
  std::ofstream(fake) << "#!/bin/sh\nexit 1\n";
  chmod(fake.c_str(), 0755);
  EXPECT_FALSE(HandOverMessage(Runtime, "!1#to a program that gives up"));
}

// Listeners that are not a working Vantrel: each hand-over fails within a
// moment and says what happened, never that a program is missing.
TEST_F(MessagesTest, ListenersThatDoNotAnswerCostAMomentAndSayWhatHappened) {
  enum class TKind { Silent, HangsUp, WrongByte };
  const struct {
    TKind Kind;
    const char* Why;
  } cases[] = {
      {TKind::Silent, "did not answer within 500 ms"},
      {TKind::HangsUp, "hung up without taking the text"},
      {TKind::WrongByte, "hung up without taking the text"},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    // A socket of its own per case, so the silent one's pause stays there.
    Env.reset();
    const std::string runtime = Runtime + "/" + std::to_string(index++);
    fs::create_directory(runtime);
    chmod(runtime.c_str(), 0700);
    Env.emplace("XDG_RUNTIME_DIR", runtime.c_str());
    Socket = vantrel::SocketPath();
    const int server = Listen();
    std::vector<int> clients;
    std::thread listener([&] {
      for (int i = 0; i < 3; ++i) {
        const int client = accept(server, nullptr, nullptr);
        if (client < 0) return;
        ReadFrame(client);
        if (c.Kind == TKind::WrongByte) send(client, "?", 1, MSG_NOSIGNAL);
        if (c.Kind == TKind::Silent) {
          clients.push_back(client);  // held open, never answered
        } else {
          close(client);
        }
      }
    });
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
      TMessageFault fault;
      EXPECT_FALSE(HandOverMessage("/nonexistent", "!1#unheard", &fault));
      EXPECT_FALSE(fault.ProgramMissing);
      EXPECT_NE(
          fault.Why.find(i > 0 && c.Kind == TKind::Silent ? "did not answer a moment ago" : c.Why),
          std::string::npos)
          << fault.Why;
    }
    // Three texts to a silent listener once took half a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    shutdown(server, SHUT_RDWR);
    close(server);
    listener.join();
    for (int client : clients) close(client);
  }
}

TEST_F(MessagesTest, OnlyAProgramThatCannotBeStartedIsMissing) {
  TMessageFault fault;
  EXPECT_FALSE(HandOverMessage(Runtime, "!1#nobody", &fault));
  EXPECT_TRUE(fault.ProgramMissing);
  EXPECT_NE(fault.Why.find("Vantrel could not be started"), std::string::npos) << fault.Why;
}

// The pid of the process listening on the socket.
pid_t ListenerPid(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, socketPath.c_str());
  pid_t pid = 0;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    ucred cred{};
    socklen_t size = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0) pid = cred.pid;
  }
  close(fd);
  return pid;
}

TEST_F(MessagesTest, ARealVantrelIsStartedTakesTextsAndSurvivesABadFrame) {
  const std::string gameDir = WD_GAME_DIR;
  if (!fs::exists(gameDir + "/Vantrel")) GTEST_SKIP() << "Vantrel is not built in " << gameDir;
  TScopedEnv qpa("QT_QPA_PLATFORM", "offscreen");

  EXPECT_TRUE(HandOverMessage(gameDir, "!17#First text, Vantrel started for it"));
  const pid_t pid = ListenerPid(Socket);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(HandOverMessage(gameDir, "!18#Second text, to the running one"));

  // A frame longer than allowed ends that connection only.
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, Socket.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    uint8_t header[4];
    vantrel::EncodeLength(vantrel::MaxFrameBytes + 1, header);
    send(fd, header, 4, MSG_NOSIGNAL);
    uint8_t reply = 0;
    EXPECT_LE(recv(fd, &reply, 1, 0), 0);
    close(fd);
  }
  EXPECT_TRUE(HandOverMessage(gameDir, "!19#Third text, after a bad frame"));
  EXPECT_EQ(ListenerPid(Socket), pid);
  kill(pid, SIGTERM);
}

int Connect(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, socketPath.c_str());
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// True when the other side has closed fd (within waitMs).
bool ClosedByPeer(int fd, int waitMs) {
  pollfd pfd{fd, POLLIN, 0};
  if (poll(&pfd, 1, waitMs) <= 0) return false;
  char byte;
  return recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

class VantrelTest : public MessagesTest {
 protected:
  void SetUp() override {
    MessagesTest::SetUp();
    GameDir = WD_GAME_DIR;
    if (!fs::exists(GameDir + "/Vantrel")) GTEST_SKIP() << "Vantrel is not built in " << GameDir;
    Qpa.emplace("QT_QPA_PLATFORM", "offscreen");
  }
  void TearDown() override {
    for (pid_t pid : Started) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    if (const pid_t pid = ListenerPid(Socket); pid > 0) kill(pid, SIGTERM);
    Qpa.reset();
    MessagesTest::TearDown();
  }
  pid_t Start() {
    const std::string program = GameDir + "/Vantrel";
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    Started.push_back(pid);
    return pid;
  }
  std::string GameDir;
  std::vector<pid_t> Started;
  std::optional<TScopedEnv> Qpa;
};

TEST_F(VantrelTest, SurvivesClientsThatHangUpWithoutReadingTheAnswers) {
  ASSERT_TRUE(HandOverMessage(GameDir, "!1#started"));
  const pid_t pid = ListenerPid(Socket);
  ASSERT_GT(pid, 0);
  std::string frames;
  for (int i = 0; i < 30; ++i) {
    uint8_t header[4];
    vantrel::EncodeLength(5, header);
    frames.append(reinterpret_cast<const char*>(header), 4).append("!2#ab");
  }
  for (int round = 0; round < 100; ++round) {
    const int fd = Connect(Socket);
    ASSERT_GE(fd, 0) << "round " << round;
    send(fd, frames.data(), frames.size(), MSG_NOSIGNAL);
    close(fd);
  }
  EXPECT_TRUE(HandOverMessage(GameDir, "!3#still there"));
  EXPECT_EQ(ListenerPid(Socket), pid);
}

TEST_F(VantrelTest, OfThreeStartedTogetherOneStaysAndTheOthersEnd) {
  const pid_t pids[] = {Start(), Start(), Start()};
  int ended = 0;
  for (int waited = 0; waited < 5000 && ended < 2; waited += 50) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ended = 0;
    for (pid_t pid : pids) {
      siginfo_t info{};
      ended +=
          waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    }
  }
  EXPECT_EQ(ended, 2);
  const pid_t listener = ListenerPid(Socket);
  EXPECT_GT(listener, 0);
  EXPECT_TRUE(listener == pids[0] || listener == pids[1] || listener == pids[2]);
  EXPECT_TRUE(HandOverMessage(GameDir, "!4#to the one that stayed"));
}

TEST_F(VantrelTest, ConnectionsStalledInAFrameAreBoundedAndDoNotBlockTexts) {
  ASSERT_TRUE(HandOverMessage(GameDir, "!1#started"));
  // Each claims a frame of the largest size and sends one byte of it.
  std::vector<int> stalled;
  for (int i = 0; i < 40; ++i) {
    const int fd = Connect(Socket);
    ASSERT_GE(fd, 0);
    uint8_t header[5] = {0, 0, 0, 0, 'x'};
    vantrel::EncodeLength(vantrel::MaxFrameBytes, header);
    send(fd, header, sizeof header, MSG_NOSIGNAL);
    stalled.push_back(fd);
  }
  EXPECT_TRUE(HandOverMessage(GameDir, "!5#through the crowd"));
  int closed = 0;
  for (int fd : stalled) {
    closed += ClosedByPeer(fd, 100);
    close(fd);
  }
  EXPECT_GE(closed, 40 - 16 + 1) << "at most 16 connections are kept";
}

}  // namespace
