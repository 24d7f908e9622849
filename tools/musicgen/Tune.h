// Tune: reads a tune kept as text (the form is described in
// data/music/README.md) and turns it into a module: header values,
// instruments rendered from presets, patterns filled from note, chord and
// arpeggio lines, the order list and its restart point.
// Depends on Xm.h and Instruments.h.
#pragma once

#include <string>

#include "Xm.h"

namespace tune {

// Parses a whole tune. On failure returns false and sets error to
// "<fileName>:<line>: <what is wrong>"; out is then unspecified.
bool Parse(const std::string& text, const std::string& fileName, xm::Module& out,
           std::string& error);

}  // namespace tune
