// KeyScript: the runner's hand-writable key scripts (see README.md). A
// script is a list of items, each a set of held keys and a step count; the
// keyboard state of step s (from 1) is the set of the item covering s.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Keys a script can hold, as bits.
constexpr uint8_t KeyBitUp = 1, KeyBitDown = 2, KeyBitLeft = 4, KeyBitRight = 8, KeyBitSpace = 16,
                  KeyBitCtrl = 32;

struct TKeyItem {
  uint8_t Keys = 0;  // KeyBit... set
  int32_t Steps = 1;
  int32_t Line = 0;  // where it was written
};

struct TKeyScript {
  std::vector<TKeyItem> Items;
  int64_t TotalSteps() const;
  // The held keys at step (from 1); none after the end.
  uint8_t KeysAt(int64_t step) const;
  // Fills a 256-byte keyboard state (scan codes, bit 7 = down) for a set.
  static void FillState(uint8_t keys, uint8_t state[256]);
};

// Returns "" or the first fault as "line <n>: <what>".
std::string ParseKeyScript(const std::string& text, TKeyScript& script);
// The item's keys as a script writes them ("." for none).
std::string KeysText(uint8_t keys);
