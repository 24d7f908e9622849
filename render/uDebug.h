// uDebug: the checked forms of the device calls made most often. Each makes
// one call on D3DDevice and returns its result; a failure writes two lines
// to the error log (what failed, then the arguments as signed decimals) and
// goes to CheckD3D. ST also remembers the last texture it set and skips a
// call that would set it again.
// Depends on: uT, config/uCaps (FormatName), core/uFrame (D3DDevice).
#pragma once

#include <cstdint>

#include "platform/Graphics.h"

HRESULT SRS(uint32_t state, uint32_t value);
HRESULT STSS(uint32_t stage, uint32_t type, uint32_t value);
// Skipped (D3D_OK) when texture is the one the last call set, whatever the
// stage. The cache holds one reference and is updated even when the call
// fails.
HRESULT ST(uint32_t stage, IDirect3DBaseTexture8* texture);
HRESULT ASB(uint32_t block);
// ST (stage, none) that always reaches the device, so that a block being
// recorded records it whatever the cache holds.
HRESULT ClearStageTexture(uint32_t stage);

// Empties texture first; a call that succeeds without yielding a texture
// counts as a failure. Failures are reported to the user as well.
HRESULT CreateTextureDirect(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                            D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8*& texture);

// The texture ST believes stage textures hold; nullptr when none.
IDirect3DBaseTexture8* CachedTexture();
// Drops the cache's reference (program end, device replaced). The next ST
// always reaches the device.
void ReleaseTextureCache();

// State blocks that set the stage-0 texture when applied (blocks 11 to 19
// record "no texture" with the default states). After ASB applies one, the
// device holds no texture and the cache says so, so that the ST that
// follows is never skipped wrongly.
void NoteTextureBlock(uint32_t block);
void ForgetTextureBlock(uint32_t block);
