// Instruments: the synthesised sample instruments a tune can name. Each
// preset renders 16-bit samples at 44100 Hz (one, or one per octave for the
// sustained ones with many overtones), tuned (relative note and finetune)
// so that an XM note plays its equal-tempered pitch, with a loop for
// sustained sounds and a volume envelope for the release.
// Depends on Xm.h and the synthesiser kit of tools/soundgen.
#pragma once

#include <string>
#include <vector>

#include "Xm.h"

namespace instruments {

// The preset names, in table order.
std::vector<std::string> Presets();

// Renders the preset; false for an unknown name (nothing is written).
bool Make(const std::string& preset, xm::Instrument& out);

}  // namespace instruments
