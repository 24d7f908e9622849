// uStateBlocks: the recorded state blocks and the default states.
#include "render/uStateBlocks.h"

#include <iterator>

#include "core/uFrame.h"
#include "core/uT.h"
#include "render/uDebug.h"

TStateBlockDepot* StateBlockDepot = nullptr;

namespace {

// One state of a block: a render state, or a stage-0 texture-stage state.
struct TStateRow {
  bool Stage;  // true: D3DTSS_* of stage 0; false: D3DRS_*
  uint32_t State;
  uint32_t Value;
};

constexpr TStateRow RS(uint32_t s, uint32_t v) { return {false, s, v}; }
constexpr TStateRow TSS(uint32_t s, uint32_t v) { return {true, s, v}; }

constexpr TStateRow AlphaOn = RS(D3DRS_ALPHABLENDENABLE, 1);
constexpr TStateRow Gouraud = RS(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);

struct TBlockRow {
  int32_t Number;
  int32_t Count;
  TStateRow States[7];
};

// Blocks 11 to 19, each recorded on top of the default states, its own
// states in exactly this order.
// clang-format off
constexpr TBlockRow BlockTable[] = {
    // 11: untextured, opaque.
    {BlockUntextured, 0, {}},
    // 12: opaque texture.
    {BlockOpaqueTexture, 2,
     {TSS(D3DTSS_COLORARG1, D3DTA_TEXTURE), TSS(D3DTSS_COLOROP, D3DTOP_SELECTARG1)}},
    // 13: opaque vertex colour.
    {BlockVertexColor, 3,
     {TSS(D3DTSS_COLORARG1, D3DTA_DIFFUSE), TSS(D3DTSS_COLOROP, D3DTOP_SELECTARG1), Gouraud}},
    // 14: opaque texture tinted by the vertex colour.
    {BlockTintedTexture, 4,
     {TSS(D3DTSS_COLORARG1, D3DTA_TEXTURE), TSS(D3DTSS_COLOROP, D3DTOP_MODULATE),
      TSS(D3DTSS_COLORARG2, D3DTA_DIFFUSE), Gouraud}},
    // 15: translucent vertex colour.
    {BlockTranslucentColor, 6,
     {AlphaOn, TSS(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), TSS(D3DTSS_ALPHAARG1, D3DTA_DIFFUSE),
      TSS(D3DTSS_COLOROP, D3DTOP_SELECTARG1), TSS(D3DTSS_COLORARG1, D3DTA_DIFFUSE), Gouraud}},
    // 16: texture with its own alpha.
    {BlockAlphaTexture, 5,
     {AlphaOn, TSS(D3DTSS_ALPHAARG1, D3DTA_TEXTURE), TSS(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1),
      TSS(D3DTSS_COLORARG1, D3DTA_TEXTURE), TSS(D3DTSS_COLOROP, D3DTOP_SELECTARG1)}},
    // 17: texture alpha, colour tinted by the vertex colour.
    {BlockTintedAlphaTexture, 6,
     {AlphaOn, TSS(D3DTSS_ALPHAARG1, D3DTA_TEXTURE), TSS(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1),
      TSS(D3DTSS_COLORARG1, D3DTA_TEXTURE), TSS(D3DTSS_COLOROP, D3DTOP_MODULATE),
      TSS(D3DTSS_COLORARG2, D3DTA_DIFFUSE)}},
    // 18: texture alpha scaled by the vertex alpha (fading).
    {BlockFadingTexture, 6,
     {AlphaOn, TSS(D3DTSS_ALPHAARG1, D3DTA_TEXTURE), TSS(D3DTSS_ALPHAOP, D3DTOP_MODULATE),
      TSS(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE), TSS(D3DTSS_COLORARG1, D3DTA_TEXTURE),
      TSS(D3DTSS_COLOROP, D3DTOP_SELECTARG1)}},
    // 19: tinted and fading texture.
    {BlockTintedFadingTexture, 7,
     {AlphaOn, TSS(D3DTSS_ALPHAARG1, D3DTA_TEXTURE), TSS(D3DTSS_ALPHAOP, D3DTOP_MODULATE),
      TSS(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE), TSS(D3DTSS_COLORARG1, D3DTA_TEXTURE),
      TSS(D3DTSS_COLOROP, D3DTOP_MODULATE), TSS(D3DTSS_COLORARG2, D3DTA_DIFFUSE)}},
};
// clang-format on
// Each block once, inside the depot, its states within its row; the last
// row (no new recording after it) is BlockTintedFadingTexture.
constexpr bool BlocksAreSound() {
  for (size_t i = 0; i < std::size(BlockTable); ++i) {
    const TBlockRow& row = BlockTable[i];
    if (row.Number <= BlockNone || row.Number >= StateBlockCount || row.Number == BlockSmoothing)
      return false;
    if (row.Count < 0 || row.Count > int32_t(std::size(row.States))) return false;
    for (size_t j = i + 1; j < std::size(BlockTable); ++j)
      if (row.Number == BlockTable[j].Number) return false;
  }
  return BlockTable[std::size(BlockTable) - 1].Number == BlockTintedFadingTexture;
}
static_assert(std::size(BlockTable) == 9, "blocks 11 to 19 are recorded");
static_assert(BlocksAreSound(), "a state block row is out of range, too long or twice");

// BlockSmoothing: linear filtering and nothing else.
constexpr TStateRow SmoothingStates[] = {TSS(D3DTSS_MINFILTER, D3DTEXF_LINEAR),
                                         TSS(D3DTSS_MAGFILTER, D3DTEXF_LINEAR)};

void SetRow(const TStateRow& row) {
  if (row.Stage)
    STSS(0, row.State, row.Value);
  else
    SRS(row.State, row.Value);
}

void Begin() {
  const HRESULT r = D3DDevice->BeginStateBlock();
  if (r < 0) CheckD3D(r);
}

void EndInto(uint32_t& handle) {
  uint32_t token = 0;
  const HRESULT r = D3DDevice->EndStateBlock(&token);
  if (r < 0) {
    CheckD3D(r);
    token = 0;
  }
  handle = token;
}

}  // namespace

void SetDefaultStates() {
  ClearStageTexture(0);
  SRS(D3DRS_ZENABLE, 0);
  SRS(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  SRS(D3DRS_ALPHABLENDENABLE, 0);
  SRS(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  SRS(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  SRS(D3DRS_ALPHATESTENABLE, 0);
  SRS(D3DRS_FILLMODE, D3DFILL_SOLID);
  SRS(D3DRS_CULLMODE, D3DCULL_NONE);
  SRS(D3DRS_STENCILENABLE, 0);
  SRS(D3DRS_CLIPPING, 1);
  SRS(D3DRS_EDGEANTIALIAS, 0);
  SRS(D3DRS_CLIPPLANEENABLE, 0);
  SRS(D3DRS_VERTEXBLEND, 0);
  SRS(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
  SRS(D3DRS_FOGENABLE, 0);
  SRS(D3DRS_LIGHTING, 0);
  STSS(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  STSS(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  STSS(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  const uint32_t address = CanMirrorTextures ? D3DTADDRESS_MIRROR : D3DTADDRESS_WRAP;
  STSS(0, D3DTSS_ADDRESSU, address);
  STSS(0, D3DTSS_ADDRESSV, address);
  STSS(0, D3DTSS_TEXCOORDINDEX, 0);
  STSS(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  STSS(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  STSS(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

TStateBlockDepot::TStateBlockDepot() { StateBlockDepot = this; }

TStateBlockDepot::~TStateBlockDepot() {
  InvalidateDeviceObjects();
  if (StateBlockDepot == this) StateBlockDepot = nullptr;
}

uint32_t TStateBlockDepot::Block(int32_t index) const {
  return index >= 0 && index < StateBlockCount ? Blocks[index] : 0;
}

int32_t TStateBlockDepot::RestoreDeviceObjects() {
  if (!D3DDevice) return 0;
  // Blocks left from an earlier restore are deleted, not leaked.
  InvalidateDeviceObjects();
  Begin();
  SetDefaultStates();
  for (const TBlockRow& row : BlockTable) {
    for (int32_t i = 0; i < row.Count; ++i) SetRow(row.States[i]);
    EndInto(Blocks[row.Number]);
    NoteTextureBlock(Blocks[row.Number]);
    if (row.Number != BlockTintedFadingTexture) {
      Begin();
      SetDefaultStates();
    }
  }
  Begin();
  for (const TStateRow& row : SmoothingStates) SetRow(row);
  EndInto(Blocks[BlockSmoothing]);
  return 0;
}

void TStateBlockDepot::InvalidateDeviceObjects() {
  for (uint32_t& handle : Blocks) {
    if (!handle) continue;
    ForgetTextureBlock(handle);
    if (D3DDevice) {
      const HRESULT r = D3DDevice->DeleteStateBlock(handle);
      if (r < 0) CheckD3D(r);
    }
    handle = 0;
  }
}

std::string TStateBlockDepot::ClassName() const { return "TStateBlockDepot"; }

uint32_t Block(int32_t index) { return StateBlockDepot ? StateBlockDepot->Block(index) : 0; }
