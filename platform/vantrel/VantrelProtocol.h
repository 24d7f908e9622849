// VantrelProtocol: what the game and the message display program agree on.
// Both sides include this header; it needs neither SDL nor Qt.
//
// The game connects to a local (Unix domain) stream socket and sends one
// frame a text: its length in bytes as 4 bytes, least significant first,
// then the bytes (UTF-8, no terminating zero). The display program answers
// each frame with the one byte FrameAck once it has taken the text. A text
// reads "!<number>#<text>" as the caller makes it; the display shows the
// part after the first '#' (all of it when there is none).
//
// The socket lives in the user's runtime folder ($XDG_RUNTIME_DIR, else
// /run/user/<uid>), or, when neither is usable, in a folder of /tmp named
// with the user id that only the user can enter.
#pragma once

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace vantrel {

constexpr uint8_t FrameAck = 0x06;
// Longer texts are cut by the sender and refused by the display program.
constexpr uint32_t MaxFrameBytes = 1u << 20;

inline void EncodeLength(uint32_t length, uint8_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(length >> (8 * i));
}
inline uint32_t DecodeLength(const uint8_t in[4]) {
  return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

// The part of a handed-over text that is shown.
inline std::string DisplayedText(const std::string& text) {
  const size_t hash = text.find('#');
  return hash == std::string::npos ? text : text.substr(hash + 1);
}

// A folder owned by us, not a link, that nobody else may enter or write.
inline bool IsPrivateFolder(const std::string& dir) {
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return st.st_uid == getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
         (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The socket's path, in the first private folder of: the runtime folder
// the environment names, the user's runtime folder where it exists (the
// environment may lack it, after su for instance), a folder of the
// temporary folder made for it. Empty when none can be had (another user
// made that last one first, say).
inline std::string SocketPathIn(const char* runtime, const std::string& userRuntime,
                                const std::string& temporary) {
  constexpr size_t maxPath = sizeof(sockaddr_un{}.sun_path) - 1;
  const std::string name = "/wormdrift-vantrel.sock";
  if (runtime && runtime[0] == '/') {
    const std::string path = std::string(runtime) + name;
    if (path.size() <= maxPath && IsPrivateFolder(runtime)) return path;
  }
  if (userRuntime.size() + name.size() <= maxPath && IsPrivateFolder(userRuntime))
    return userRuntime + name;
  const std::string dir = temporary + "/wormdrift-" + std::to_string(getuid());
  if (mkdir(dir.c_str(), 0700) != 0 && !IsPrivateFolder(dir)) return {};
  if (!IsPrivateFolder(dir)) return {};
  return dir + "/vantrel.sock";
}

inline std::string SocketPath() {
  return SocketPathIn(std::getenv("XDG_RUNTIME_DIR"), "/run/user/" + std::to_string(getuid()),
                      "/tmp");
}

}  // namespace vantrel
