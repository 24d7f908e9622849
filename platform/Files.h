// Files: the one resolver from the system's paths to real paths. Paths in
// the game are written with backslashes ("\Textures\Menu0Back.tga") and
// compared without regard to case; every file access goes through here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <utility>
#include <vector>

// A failure of the game's own file input or output that no caller handles; it
// travels up to the program body, which shows its text and ends. The text
// names who failed, the file and why; what() gives it too, so a caller that
// only knows std::exception (a test framework, say) still sees it.
struct TFileError : std::exception {
  explicit TFileError(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

// Turns a system path into a real one: backslashes become slashes, and each
// component is matched without regard to case against the entries that
// exist (an exact match wins). Components that do not exist keep their
// spelling, so a path to a file about to be created resolves too.
std::string ResolvePath(const std::string& systemPath);

// A system path as a message shows it: in this platform's own form, as the
// resolver finds it (slashes, and the spelling of what exists), so that a
// path is never shown half in each form.
std::string ShownPath(const std::string& systemPath);

bool FileExists(const std::string& systemPath);
bool DirectoryExists(const std::string& systemPath);

// The current directory as a real path without a trailing separator.
std::string CurrentDirectory();

// The one opening rule of every reader and of the log:
// - a file is read only when it is a regular file; a pipe, a device or a
//   folder in its place is refused at once, never waited on (links are
//   followed: the installed game's folder is made of them);
// - where the game writes, no link is followed: a link someone placed under
//   the name is refused, never written through.
// The real path's file opened to read, or -1 with errno (EINVAL for a name
// that is not a regular file).
int OpenFileToRead(const std::string& systemPath);
// The same as a stdio stream ("rb"), or nullptr.
std::FILE* OpenFileStreamToRead(const std::string& systemPath);
// The file opened to append to, created (mode 0666 less the umask) when
// missing; -1 with errno when it is a link (ELOOP) or not a regular file.
int OpenFileToAppend(const std::string& systemPath);

// The file's bytes at a system path. Throws TFileError
// "<who>: \"<path>\" cannot be opened" (or "is not a file", "cannot be
// read").
std::vector<uint8_t> ReadWholeFile(const std::string& systemPath, const char* who);

// Replaces the file at a system path with bytes, so that it holds either
// its old contents or all of the new ones, never a part: a temporary file
// with an unpredictable name beside it (never an existing one, never
// through a symbolic link), written, flushed to disk, renamed over the
// target, then the folder flushed so the rename lasts. A target that exists
// keeps its permission bits. On any failure the target is as it was, the
// temporary file is gone, and TFileError "<who>: cannot write \"<path>\": <why>"
// is thrown. The folder must exist.
void WriteFileReplacing(const std::string& systemPath, std::span<const uint8_t> bytes,
                        const char* who);
void WriteFileReplacing(const std::string& systemPath, const std::string& bytes, const char* who);

// Deletes the temporary files WriteFileReplacing left beside the file at a
// system path when a program died while writing it. Only for the start of
// the one program that writes that file; errors are ignored.
void RemoveStaleReplacements(const std::string& systemPath);

// A new folder only this user may enter, named "<tag>-" and six random
// characters in $TMPDIR (else /tmp): never one that existed before, never
// reached through a link someone placed. Its real path; TFileError when
// none can be made.
std::string MakePrivateTempFolder(const std::string& tag);

// For tests: when 0 or more, writes of WriteFileReplacing fail as if the
// disk were full once that many bytes of a file are written.
extern int64_t FileWriteFaultAfter;
