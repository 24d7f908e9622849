// uCaps: Direct3D 8 pixel formats by number, name and size, shared by the
// game and the options tool, and the adapter survey the game appends to its
// error log after building the device list.
#pragma once

#include <cstdint>
#include <functional>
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

// The text shown when the Direct3D object cannot be created (a carriage
// return between the two sentences).
extern const char* const CreateD3DFailedText;
// The options tool's Direct3D object: Direct3DCreate8 with SDK version 220;
// on failure shows CreateD3DFailedText through show (a message box when
// none is given) and returns nullptr. The caller releases the object.
IDirect3D8* CreateD3D(const std::function<void(const std::string&)>& show = {});
