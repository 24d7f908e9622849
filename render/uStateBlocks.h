// uStateBlocks: TStateBlockDepot, the table of pre-recorded state blocks
// every primitive selects by number, and the default states they start
// from. Applying one of blocks 11 to 19 puts the device into a fully known
// state whatever was drawn before; block 30 (linear filtering) is only ever
// applied after one of them. Depends on: uBasic, uDebug, core/uFrame.
#pragma once

#include <cstdint>

#include "core/uBasic.h"

constexpr int32_t StateBlockCount = 128;

// The blocks by what they draw. Numbers are stable: primitives store them.
constexpr int32_t BlockNone = 0;                  // never recorded: applying it fails
constexpr int32_t BlockUntextured = 11;           // untextured, opaque
constexpr int32_t BlockOpaqueTexture = 12;        // opaque texture
constexpr int32_t BlockVertexColor = 13;          // opaque vertex colour
constexpr int32_t BlockTintedTexture = 14;        // opaque texture tinted by the vertex colour
constexpr int32_t BlockTranslucentColor = 15;     // translucent vertex colour
constexpr int32_t BlockAlphaTexture = 16;         // texture with its own alpha
constexpr int32_t BlockTintedAlphaTexture = 17;   // as 16, colour tinted by the vertex colour
constexpr int32_t BlockFadingTexture = 18;        // texture alpha scaled by the vertex alpha
constexpr int32_t BlockTintedFadingTexture = 19;  // tinted and fading texture
constexpr int32_t BlockSmoothing = 30;            // linear filtering, after one of the above

class TStateBlockDepot : public TBasic {
 public:
  uint32_t Blocks[StateBlockCount] = {};  // device handles, 0 = none

  // The depot reachable through StateBlockDepot; the last one created.
  TStateBlockDepot();
  // InvalidateDeviceObjects first.
  ~TStateBlockDepot() override;

  // The handle of block index (0 to 127); 0 for an index outside the table.
  uint32_t Block(int32_t index) const;
  // Records blocks 11 to 19 and 30; returns 0.
  int32_t RestoreDeviceObjects() override;
  // Deletes every block that exists and empties its handle.
  void InvalidateDeviceObjects() override;
  std::string ClassName() const override;
};

extern TStateBlockDepot* StateBlockDepot;

// The handle of block index of the depot; 0 when there is no depot, which
// ASB then reports like any other failure.
uint32_t Block(int32_t index);

// Sets the default states on the device now, in their fixed order (between
// BeginStateBlock and EndStateBlock they are recorded).
void SetDefaultStates();
