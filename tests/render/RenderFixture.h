// RenderFixture: a null device at 1024 x 768 with the state-block depot and
// a texture table over a scratch program folder, and the small pictures and
// fonts the render tests draw from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "../NullDevice.h"
#include "../TestFolder.h"
#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uT.h"
#include "platform/Graphics.h"
#include "render/uDebug.h"
#include "render/uStateBlocks.h"
#include "render/uTGA.h"
#include "render/uTex.h"
#include "render/uV.h"

namespace rendertest {

namespace fs = std::filesystem;

// A 32-bit TGA file as the game ships them: bottom row first. pixel(x, y)
// gives the ARGB word of the picture's pixel at column x, row y from the top.
template <typename F>
std::vector<uint8_t> MakeTGA(int w, int h, F pixel, uint8_t bits = 32) {
  std::vector<uint8_t> b(18, 0);
  b[2] = 2;
  b[12] = uint8_t(w), b[13] = uint8_t(w >> 8), b[14] = uint8_t(h), b[15] = uint8_t(h >> 8);
  b[16] = bits;
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = pixel(x, y);
      for (int k = 0; k < bits / 8; ++k) b.push_back(uint8_t(p >> (8 * k)));
    }
  return b;
}

inline std::vector<uint8_t> SolidTGA(int w, int h, uint32_t argb = 0xFF808080) {
  return MakeTGA(w, h, [argb](int, int) { return argb; });
}

inline void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class RenderTest : public ::testing::Test {
 protected:
  fs::path Dir;
  std::string SavedProgramDir;

  void SetUp() override {
    Dir = MakeTestFolder("wd_render");
    fs::create_directories(Dir / "Textures" / "Tarvik");
    // Pictures the table converts on a first start are already there.
    WriteFile(Dir / "Textures" / "Menu0Back.tga", SolidTGA(4, 4));
    WriteFile(Dir / "Textures" / "Tarvik" / "Publisher1_logo.tga", SolidTGA(4, 4));
    SavedProgramDir = ProgramDir;
    ProgramDir = Dir.string();
    Options = TOptionsRec{};
    ResetFrameGlobals();
    ResetViewGlobals();
    InitPixelTables(1024, 768);
    TextureFormat = D3DFMT_A8R8G8B8;
    CanMirrorTextures = 1;
    CellSize = 64 * UnitsPerPixel;

    ASSERT_NO_FATAL_FAILURE(OpenNullDevice());
    Depot = new TStateBlockDepot;
    Depot->RestoreDeviceObjects();
    Table = new TTexArr(0);
    ResetGraphicsCounters();
  }

  void TearDown() override {
    delete Table;
    delete Depot;
    ReleaseTextureAliases();
    ReleaseTextureCache();
    CloseNullDevice();
    ResetFrameGlobals();
    ResetViewGlobals();
    Options = TOptionsRec{};
    ProgramDir = SavedProgramDir;
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }

  // A picture at ProgramDir + path (backslashes) loaded into slot.
  void PutPicture(int32_t slot, const std::string& name, int w, int h, uint32_t argb = 0xFF808080) {
    std::string real = name;
    for (char& ch : real)
      if (ch == '\\') ch = '/';
    WriteFile(Dir / real, SolidTGA(w, h, argb));
    Table->CreateTex(slot, ProgramDir + "\\" + name);
  }

  // The error log written so far (every report lands there).
  std::string Log() const {
    const std::vector<uint8_t> b = ReadFile(Dir / "Error.log");
    return std::string(b.begin(), b.end());
  }

  TStateBlockDepot* Depot = nullptr;
  TTexArr* Table = nullptr;
};

}  // namespace rendertest
