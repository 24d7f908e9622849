// Messages: the hand-over of reported texts to the message display program
// (Vantrel). The texts go over a local socket in the user's runtime folder;
// when nobody listens, Vantrel is started hidden from the program folder
// and the hand-over is tried again. With WORMDRIFT_MESSAGES=stderr the texts
// only go to standard error (tests and headless runs).
#pragma once

#include <string>

// Returns once the text has been taken (true), or false when no display
// program could be reached or started. Every text is also echoed on
// standard error.
bool HandOverMessage(const std::string& programDir, const std::string& text);
