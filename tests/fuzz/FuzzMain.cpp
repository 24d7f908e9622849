// The fuzz targets' driver where libFuzzer is not available: replays every
// file of the corpus folders given, then runs random mutations of them.
//   fuzz_x [-runs=N] [-seed=S] <corpus folder>...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  long runs = 20000;
  unsigned seed = 1;
  std::vector<std::vector<uint8_t>> corpus;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("-runs=", 0) == 0) runs = std::stol(arg.substr(6));
    else if (arg.rfind("-seed=", 0) == 0) seed = unsigned(std::stoul(arg.substr(6)));
    else if (arg[0] == '-') continue;  // libFuzzer options have no meaning here
    else if (std::filesystem::is_directory(arg))
      for (const auto& e : std::filesystem::directory_iterator(arg)) {
        std::ifstream file(e.path(), std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
      }
  }
  if (corpus.empty()) corpus.emplace_back();
  for (const auto& input : corpus) LLVMFuzzerTestOneInput(input.data(), input.size());
  std::mt19937 random(seed);
  for (long r = 0; r < runs; ++r) {
    std::vector<uint8_t> input = corpus[random() % corpus.size()];
    int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits; ++e) {
      switch (random() % 4) {
        case 0:
          if (!input.empty()) input[random() % input.size()] = uint8_t(random());
          break;
        case 1: input.insert(input.begin() + long(input.empty() ? 0 : random() % input.size()), uint8_t(random())); break;
        case 2:
          if (!input.empty()) input.erase(input.begin() + long(random() % input.size()));
          break;
        case 3:
          if (input.size() >= 4) {
            size_t at = random() % (input.size() - 3);
            uint32_t v = random() % 3 == 0 ? uint32_t(random()) : uint32_t(int32_t(random() % 1100) - 50);
            for (int b = 0; b < 4; ++b) input[at + size_t(b)] = uint8_t(v >> (8 * b));
          }
          break;
      }
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%zu corpus inputs and %ld mutations ran clean\n", corpus.size(), runs);
  return 0;
}
