// uProofs: the proofs of a collection's levels, kept in "<name>.proofs"
// beside its "<name>.cln". A level's proof is the key changes that win it,
// logged as the per-step keyboard logs them (what "KeyArray.dat" holds),
// and the step at which it is won. Demo plays them, a win is rated against
// them, "runner --verify" checks them; levelc writes them from the key
// scripts beside the level sources. The layout is in data/levels/FORMAT.md.
// Depends on: uInput (the key change), uLevels (MaxLevels), platform/Files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/uInput.h"

// The bytes a proofs file starts with, and its layout version.
constexpr char ProofsMagic[8] = {'W', 'D', 'P', 'R', 'O', 'O', 'F', 'S'};
constexpr int32_t ProofsVersion = 1;
constexpr size_t ProofsHeaderSize = 16;

struct TLevelProof {
  // The step (from 1) in which the level is won, as the runner counts it;
  // 0: the level has no proof.
  int32_t WinStep = 0;
  // Changes of the steps up to WinStep, in step order.
  std::vector<TKeyChange> Changes;
  bool Proven() const { return WinStep > 0; }
};

struct TProofs {
  std::vector<TLevelProof> Levels;  // by level index
  // Level i's proof when it has one, else none.
  const TLevelProof* Of(int32_t level) const;
};

// The proofs file beside a collection: its ".cln" (in any case) replaced
// by ".proofs", or ".proofs" appended to a path without it.
std::string ProofsPathOf(const std::string& collectionPath);

std::vector<uint8_t> EncodeProofs(const TProofs& proofs);
// "" when image holds proofs (then in proofs), else what is wrong; proofs
// are then left as they were.
std::string DecodeProofs(std::span<const uint8_t> image, TProofs& proofs);
// The proofs beside the collection at collectionPath. A collection without
// a proofs file has none: "" and no levels. Otherwise "" or what is wrong
// with the file (proofs are then empty).
std::string ReadCollectionProofs(const std::string& collectionPath, TProofs& proofs);
