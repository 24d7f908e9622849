// ArtFiles: writing finished pictures: 32-bit TGA (bottom-up, with the
// TGA 2.0 footer, straight alpha), JPEG (libjpeg) and PNG contact sheets.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

enum class AlphaMode { Normal, MaskOnly };

// Each writer creates the folders it needs and replaces the file only once
// the new one is complete. False with a message in error on failure.
bool WriteTGA(const std::string& path, cairo_surface_t* s, AlphaMode mode, std::string& error);
// Transparent parts are laid over `matte` (r, g, b in 0..1).
bool WriteJPEG(const std::string& path, cairo_surface_t* s, const double matte[3], int quality,
               std::string& error);
bool WritePNG(const std::string& path, cairo_surface_t* s, std::string& error);

}  // namespace art
