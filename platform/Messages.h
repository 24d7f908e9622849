// Messages: the hand-over of reported texts to the message display program
// (Vantrel). The texts go over a local socket in the user's runtime folder;
// when nobody listens, Vantrel is started hidden from the program folder
// and the hand-over is tried again. With WORMDRIFT_MESSAGES=stderr the texts
// only go to standard error (tests and headless runs).
#pragma once

#include <string>

// Why a text was not taken.
struct TMessageFault {
  bool ProgramMissing = false;  // Vantrel could not be started: it is not there
  std::string Why;              // what happened, for the error log
};

// Returns once the text has been taken (true), or false when no display
// program could be reached or started, with the reason in fault. Every
// text is also echoed on standard error. Never waits long: a display
// program that does not answer within half a second is given up on, and
// for half a minute afterwards texts are not handed over at all.
bool HandOverMessage(const std::string& programDir, const std::string& text,
                     TMessageFault* fault = nullptr);
