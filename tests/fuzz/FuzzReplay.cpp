// The driver of every fuzz target where libFuzzer is not available: runs
// every file of the corpus folders given, then a bounded number of random
// mutations of them (flips, cuts, insertions, splices, small counts written
// over four bytes) from a fixed seed. Other libFuzzer options are ignored.
// Usage: <program> [-runs=N] [-seed=S] folder...
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Run(const std::vector<uint8_t>& input) {
  // A copy of exactly the input's size, so reading past it is a fault the
  // sanitizers or the allocator can see.
  std::vector<uint8_t> copy(input);
  LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 20000;
  unsigned long seed = 12345;
  std::vector<std::vector<uint8_t>> corpus;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "-runs=", 6) == 0) {
      runs = std::strtol(argv[i] + 6, nullptr, 10);
      continue;
    }
    if (std::strncmp(argv[i], "-seed=", 6) == 0) {
      seed = std::strtoul(argv[i] + 6, nullptr, 10);
      continue;
    }
    if (argv[i][0] == '-') continue;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(argv[i], ec)) {
      std::ifstream file(entry.path(), std::ios::binary);
      corpus.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
  }
  corpus.emplace_back();
  for (const auto& input : corpus) Run(input);
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  for (long n = 0; n < runs; ++n) {
    std::vector<uint8_t> input = corpus[random() % corpus.size()];
    const int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits; ++e) {
      switch (random() % 6) {
        case 0:
          if (!input.empty()) input[random() % input.size()] ^= uint8_t(1u << (random() % 8));
          break;
        case 1:
          if (!input.empty()) input[random() % input.size()] = uint8_t(random());
          break;
        case 2: input.resize(input.empty() ? 0 : random() % input.size()); break;
        case 3:
          input.insert(input.begin() + long(input.empty() ? 0 : random() % input.size()),
                       uint8_t(random()));
          break;
        case 4: {
          const auto& other = corpus[random() % corpus.size()];
          if (!other.empty()) {
            const size_t from = random() % other.size();
            input.insert(input.end(), other.begin() + long(from), other.end());
          }
          break;
        }
        case 5:
          // Counts and offsets near the sizes the readers check.
          if (input.size() >= 4) {
            const size_t at = random() % (input.size() - 3);
            const uint32_t v =
                random() % 3 == 0 ? uint32_t(random()) : uint32_t(int32_t(random() % 1100) - 50);
            for (int b = 0; b < 4; ++b) input[at + size_t(b)] = uint8_t(v >> (8 * b));
          }
          break;
      }
    }
    Run(input);
  }
  std::printf("%zu corpus inputs and %ld mutations ran clean\n", corpus.size(), runs);
  return 0;
}
