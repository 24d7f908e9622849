// Fuzz target: the runner's key scripts. A script that parses holds keys
// for a number of steps that adds up, and none past its end.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/runner/KeyScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TKeyScript script;
  const std::string fault =
      ParseKeyScript(std::string(reinterpret_cast<const char*>(data), size), script);
  if (!fault.empty()) {
    if (fault.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  const int64_t total = script.TotalSteps();
  if (total < 0) std::abort();
  if (script.KeysAt(total + 1) != 0) std::abort();
  return 0;
}
