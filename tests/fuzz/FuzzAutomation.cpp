// Fuzz target: the automation scripts testers drive the game with. A bad
// line is refused with a reason; events that parse come in frame order.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/Automation.h"

// The fixed clock the scripts switch on, not reached by the parser.
void SetCounterSource(std::function<int64_t()>, int64_t) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TAutomationEvent> events;
  std::string error;
  if (!ParseAutomationScript(std::string(reinterpret_cast<const char*>(data), size), events,
                             error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (size_t i = 1; i < events.size(); ++i)
    if (events[i].Frame < events[i - 1].Frame) std::abort();
  return 0;
}
