// uCaps: Direct3D 8 pixel formats by number, name and size, shared by the
// game and the options tool, and the adapter survey the game appends to its
// error log after building the device list.
#pragma once

#include <cstdint>
#include <string>

class IDirect3D8;

// The format constant's name without "D3DFMT_"; "UNKNOWN" for other values.
std::string FormatName(int32_t format);
// Exact, case-sensitive inverse of FormatName; 0 for any other text
// ("UNKNOWN" included).
int32_t FormatFromName(const std::string& name);
// Bits per pixel; compressed and video formats count 32; -99 when unknown.
int32_t FormatBits(int32_t format);
// FormatBits / 8 truncated toward zero (-12 for an unknown format).
int32_t FormatBytes(int32_t format);

// Appends the survey of the adapter to the file at a system path.
void DumpAdapterInfo(const std::string& fileName, IDirect3D8* d3d);
