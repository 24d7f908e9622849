// uT: the error log, the reporting calls and the program folder. Every
// layer reports through these. Depends on: uUtil, platform/Files, platform/System,
// platform/Messages.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Files.h"  // TFileError

// The folder of the game's files without a trailing separator: the current
// directory at start, never changed afterwards. Data paths are ProgramDir +
// a backslash-prefixed relative path such as "\Textures\Menu0Back.tga"; the
// platform's resolver turns them into real paths. Before InitProgramDir it
// is ".", the current directory.
extern std::string ProgramDir;
extern const char* const ErrorLogName;  // "Error.log"

// Sets ProgramDir from the current directory (program start only).
void InitProgramDir();

std::string ErrorLogPath();
std::string CollectionPath(const std::string& fileName);

// The start block of the log: cut when over 204,800 bytes, five lines of 64
// asterisks, then a copy of Options.txt framed by marker lines if it exists.
void StartErrorLog();

// Appends one line (CR LF) to the error log, opening and closing the file
// each time. A write failure throws TFileError (the general error handling
// of the program body shows it and ends the program).
void LogLine(const std::string& text);

// Hands "!" + Random(2147483647) + "#" + text to the message display program
// and returns once it has been taken, or within a moment when it cannot be:
// then the text is logged with the reason (it is on standard error too) and
// shown in a message box of the game's own, after "Program not found:
// \"Vantrel.exe\"" when the display program cannot be started at all.
// Never throws.
void ReportMessage(const std::string& text);

// LogLine, then ReportMessage: the standard report of a fault the program
// survives. Never stops the program and never throws: when the log cannot
// be written, the text is shown with the reason it is not logged.
void ReportError(const std::string& text);

// While one lives, reports repeat nothing: LogLine writes no line and
// ReportMessage and ReportError show nothing. Each report still makes its
// draw of Random, so a stretch of play replayed quietly (a level's steps
// re-simulated by Rewind, which were played and reported before) keeps
// the course it had. They nest.
class TQuietReports {
 public:
  TQuietReports();
  ~TQuietReports();
  TQuietReports(const TQuietReports&) = delete;
  TQuietReports& operator=(const TQuietReports&) = delete;
};
bool ReportsQuiet();

// For a failure code (sign bit set): logs and reports D3DErrorText(code).
void CheckD3D(int32_t code);
std::string D3DErrorText(int32_t code);

// A modal message box with an OK button (standard error without a display).
void ShowMessageBox(const std::string& text);
