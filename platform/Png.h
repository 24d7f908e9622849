// Png: writing 32-bit ARGB pictures as PNG files, for the screenshots of the
// automation hook.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// argb holds width x height words, top row first; alpha is kept. realPath
// is a path of this system (not a game path). False, with nothing left
// behind, when the size does not match or the file cannot be written.
bool WritePng(const std::string& realPath, int width, int height,
              const std::vector<uint32_t>& argb);
