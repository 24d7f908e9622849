// System: clocks, sleeping, message boxes, starting sibling programs and
// the developer switch; the stand-ins for the Win32 calls of the same use.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The high-resolution counter (QueryPerformanceCounter and its frequency).
// A test or the automation hook may replace the source with a clock of its
// own; nullptr restores the real counter.
int64_t PerformanceCounter();
int64_t PerformanceFrequency();
void SetCounterSource(std::function<int64_t()> source, int64_t frequency);

// Milliseconds since start (GetTickCount) and a sleep of the calling thread.
// While a counter source is set, TickCount follows it, so a run on a fixed
// clock is the same every time.
uint32_t TickCount();
void SleepMs(uint32_t milliseconds);

enum class TMessageBoxKind { Info, Warning, Error };
// A modal box with an OK button; standard error when there is no display,
// and with WORMDRIFT_MESSAGES=stderr (a test must never wait for a click).
void PlatformMessageBox(const std::string& caption, const std::string& text, TMessageBoxKind kind);

// WinExec of a sibling: starts the program of that base name (a trailing
// ".exe" is dropped) from folder, without waiting, returning 33 on success
// and a value below 32 on failure, as WinExec does. The program's name is
// never handed to a shell.
int32_t StartSiblingProgram(const std::string& folder, const std::string& baseName);
// The same; exited, when given, turns true once the started program has
// ended (so a caller waiting for it to get ready can stop early).
int32_t StartSiblingProgram(const std::string& folder, const std::string& baseName,
                            std::shared_ptr<std::atomic<bool>> exited);

// True when the environment variable WORMDRIFT_DEVELOPER is 1.
bool PlatformIsDeveloperMachine();
