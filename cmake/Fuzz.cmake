# Fuzz targets: with a clang whose libFuzzer works, they are libFuzzer
# programs (address and undefined-behaviour sanitizers) built by clang++
# directly, whatever the tree's compiler is; otherwise each folder builds
# plain programs that replay a corpus plus bounded random mutations.
# Sets WD_CLANGXX and WD_LIBFUZZER once for the whole tree.
if(NOT DEFINED WD_LIBFUZZER)
  find_program(WD_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
  set(libfuzzer OFF)
  if(WD_CLANGXX)
    set(probe ${CMAKE_BINARY_DIR}/libfuzzer-probe.cpp)
    file(WRITE ${probe} "#include <cstdint>\n#include <cstddef>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
    execute_process(COMMAND ${WD_CLANGXX} -std=c++20 -fsanitize=fuzzer,address,undefined ${probe}
                            -o ${CMAKE_BINARY_DIR}/libfuzzer-probe
                    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
      set(libfuzzer ON)
    endif()
  endif()
  set(WD_LIBFUZZER ${libfuzzer} CACHE BOOL "Fuzz targets are built with libFuzzer")
  message(STATUS "Fuzz targets: libFuzzer ${WD_LIBFUZZER}")
endif()
