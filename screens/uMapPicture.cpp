// uMapPicture: see the header.
#include "screens/uMapPicture.h"

#include <filesystem>
#include <fstream>
#include <numbers>

#include "config/uOptions.h"
#include "core/uFrame.h"
#include "core/uT.h"
#include "game/uMap.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Png.h"
#include "platform/Window.h"
#include "render/uDebug.h"
#include "render/uStateBlocks.h"
#include "render/uTex.h"
#include "render/uV.h"
#include "render/uVec.h"
#include "screens/uGameRect.h"

namespace fs = std::filesystem;

namespace {

// A 1 x 1 picture: what the texture table's first-start conversion looks
// for, so that it leaves the game's own folder alone.
void WriteStandIn(const fs::path& path) {
  fs::create_directories(path.parent_path());
  const uint8_t tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0, 0, 0, 0, 255};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(tga), sizeof tga);
}

}  // namespace

TMapPicture::~TMapPicture() { Close(); }

std::string TMapPicture::Open(int32_t width, int32_t height, const std::string& gameDir) {
  Close();
  if (!fs::is_directory(fs::path(gameDir) / "Textures"))
    return "no pictures in \"" + gameDir + "\" (give the game folder, e.g. build/Wormdrift)";
  Width = width;
  Height = height;
  Options.Width = width;
  Options.Height = height;
  Options.HalfWidth = width / 2;
  Options.HalfHeight = height / 2;
  Options.Format = D3DFMT_X8R8G8B8;  // 32 bits: the pictures unchanged
  InitPixelTables(width, height);
  TextureFormat = D3DFMT_A8R8G8B8;
  SquareTexturesOnly = 0;
  CanMirrorTextures = 1;

  SelectGraphicsBackEnd(TGraphicsBackEnd::OpenGL);
  D3D = Direct3DCreate8(220);
  if (!D3D) return "no OpenGL display (run under xvfb-run -a)";
  Window = CreatePlatformWindow("Wormdrift picture", 0, 0, width, height, true);
  if (!Window) {
    Close();
    return "no window: " + PlatformWindowError() + " (run under xvfb-run -a)";
  }
  D3DPRESENT_PARAMETERS p{};
  p.Windowed = 1;
  p.BackBufferWidth = uint32_t(width);
  p.BackBufferHeight = uint32_t(height);
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = Window;
  if (D3D->CreateDevice(0, D3DDEVTYPE_HAL, Window, 0x22, &p, &D3DDevice) != D3D_OK || !D3DDevice) {
    Close();
    return "no OpenGL device";
  }
  // The screen root's camera: world units onto the back buffer.
  D3DMATRIX projection{}, view{};
  MatPerspectiveFovLH(projection, std::numbers::pi_v<float> / 2, WorldHeight / WorldWidth, 0, 1000);
  MatLookAtLH(view, D3DVECTOR{0, 0, -1}, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 100, 0});
  D3DDevice->SetTransform(D3DTS_PROJECTION, &projection);
  D3DDevice->SetTransform(D3DTS_VIEW, &view);
  Depot = new TStateBlockDepot;
  Depot->RestoreDeviceObjects();
  SetDefaultStates();

  const std::string savedDir = ProgramDir;
  // Private and unpredictable: another user must not choose what is read.
  try {
    Scratch = MakePrivateTempFolder("wormdrift-picture");
  } catch (const TFileError& e) {
    Close();
    return e.Message;
  }
  WriteStandIn(fs::path(Scratch) / "Textures" / "Menu0Back.tga");
  WriteStandIn(fs::path(Scratch) / "Textures" / "Tarvik" / "Publisher1_logo.tga");
  ProgramDir = Scratch;
  Table = new TTexArr(0);
  Table->Group = 3;
  ProgramDir = gameDir;
  Table->RestoreDeviceObjects();
  ProgramDir = savedDir;
  Opened = true;
  return "";
}

void TMapPicture::Close() {
  Screen.FreeChildren();
  delete Table;
  Table = nullptr;
  ReleaseTextureAliases();
  delete Depot;
  Depot = nullptr;
  ReleaseTextureCache();
  if (D3DDevice) D3DDevice->Release();
  D3DDevice = nullptr;
  if (D3D) D3D->Release();
  D3D = nullptr;
  if (Window) DestroyPlatformWindow(Window);
  Window = nullptr;
  if (!Scratch.empty()) {
    std::error_code ec;
    fs::remove_all(Scratch, ec);
    Scratch.clear();
  }
  Opened = false;
}

TSpriteQuad* TMapPicture::AppendSharedQuad() { return Screen.Add(new TGameRect); }

void TMapPicture::Draw(TMap& map, uint32_t background, TBasic* behind) {
  if (!Opened) return;
  D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1, 0);
  D3DDevice->BeginScene();
  if (behind) behind->Render();
  map.Render();
  D3DDevice->EndScene();
}

bool TMapPicture::Read(std::vector<uint32_t>& pixels) {
  int32_t w = 0, h = 0;
  return Opened && ReadBackBufferPixels(D3DDevice, pixels, w, h) && w == Width && h == Height;
}

std::string TMapPicture::WritePicture(TMap& map, const std::string& realPath, TBasic* behind) {
  if (!Opened) return "no picture device";
  Draw(map, 0xFF000000u, behind);
  std::vector<uint32_t> pixels;
  if (!Read(pixels)) return "the picture could not be read back";
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  if (!WritePng(realPath, Width, Height, pixels)) return "cannot write \"" + realPath + "\"";
  return "";
}
