// uDebug: checked device calls and the one-texture cache of ST.
#include "render/uDebug.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "config/uCaps.h"
#include "core/uFrame.h"
#include "core/uT.h"

namespace {

IDirect3DBaseTexture8* Cached = nullptr;
std::vector<uint32_t> TextureBlocks;

std::string Signed(uint32_t v) { return std::to_string(static_cast<int32_t>(v)); }

void SetCache(IDirect3DBaseTexture8* texture) {
  if (texture) texture->AddRef();
  if (Cached) Cached->Release();
  Cached = texture;
}

// The two log lines of a failed call, then the code to CheckD3D.
HRESULT Checked(HRESULT result, const char* what, const std::string& arguments) {
  if (result < 0) {
    LogLine(what);
    LogLine(arguments);
    CheckD3D(result);
  }
  return result;
}

}  // namespace

HRESULT SRS(uint32_t state, uint32_t value) {
  const HRESULT r = D3DDevice
                        ? D3DDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value)
                        : D3DERR_INVALIDCALL;
  return Checked(r, "uDebug.SRS : Device.SetRenderState error",
                 "State=" + Signed(state) + "; Value=" + Signed(value));
}

HRESULT STSS(uint32_t stage, uint32_t type, uint32_t value) {
  const HRESULT r = D3DDevice ? D3DDevice->SetTextureStageState(
                                    stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type), value)
                              : D3DERR_INVALIDCALL;
  return Checked(r, "uDebug.STSS : Device.SetTextureStageState error",
                 "Stage=" + Signed(stage) + "; _Type=" + Signed(type) + "; Value=" + Signed(value));
}

namespace {
HRESULT SetStageTexture(uint32_t stage, IDirect3DBaseTexture8* texture) {
  SetCache(texture);
  const HRESULT r = D3DDevice ? D3DDevice->SetTexture(stage, texture) : D3DERR_INVALIDCALL;
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(texture));
  return Checked(r, "uDebug.ST : Device.SetTexture error",
                 "Stage=" + Signed(stage) + "; pTexture=" + address);
}
}  // namespace

HRESULT ST(uint32_t stage, IDirect3DBaseTexture8* texture) {
  if (texture == Cached) return D3D_OK;
  return SetStageTexture(stage, texture);
}

HRESULT ClearStageTexture(uint32_t stage) { return SetStageTexture(stage, nullptr); }

HRESULT ASB(uint32_t block) {
  const HRESULT r = D3DDevice ? D3DDevice->ApplyStateBlock(block) : D3DERR_INVALIDCALL;
  if (r >= 0 && std::find(TextureBlocks.begin(), TextureBlocks.end(), block) != TextureBlocks.end())
    SetCache(nullptr);
  return Checked(r, "uDebug.ASB : Device.ApplyStateBlock error", "Block=" + Signed(block));
}

HRESULT CreateTextureDirect(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                            D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8*& texture) {
  texture = nullptr;
  HRESULT r = D3DDevice
                  ? D3DDevice->CreateTexture(width, height, levels, usage, format, pool, &texture)
                  : D3DERR_INVALIDCALL;
  if (r >= 0 && !texture) r = E_FAIL;
  if (r < 0) {
    if (texture) {
      texture->Release();
      texture = nullptr;
    }
    ReportError("uDebug.CreateTextureDirect : Texture creation failed");
    ReportError("Width=" + Signed(width) + "; " + "Height=" + Signed(height) + "; " +
                "Levels=" + Signed(levels) + "; " + "Usage=" + Signed(usage) + "; " + "Format=" +
                FormatName(format) + "; " + "Pool=" + Signed(static_cast<uint32_t>(pool)));
    CheckD3D(r);
  }
  return r;
}

IDirect3DBaseTexture8* CachedTexture() { return Cached; }
void ReleaseTextureCache() { SetCache(nullptr); }

void NoteTextureBlock(uint32_t block) {
  if (block && std::find(TextureBlocks.begin(), TextureBlocks.end(), block) == TextureBlocks.end())
    TextureBlocks.push_back(block);
}

void ForgetTextureBlock(uint32_t block) {
  TextureBlocks.erase(std::remove(TextureBlocks.begin(), TextureBlocks.end(), block),
                      TextureBlocks.end());
}
