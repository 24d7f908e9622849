# Fuzz targets: with a clang whose libFuzzer works, they are libFuzzer
# programs (address and undefined-behaviour sanitizers, leaks included)
# built by clang++ directly, whatever the tree's compiler is; otherwise
# plain programs that replay the corpus plus a bounded number of random
# mutations (tests/fuzz/FuzzReplay.cpp). Either way ctest runs each for a
# few seconds. Sets WD_CLANGXX and WD_LIBFUZZER once for the whole tree.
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

# What every fuzz program is built from besides its target: the real path
# and whole-file helpers, and the stand-ins for the reporting calls.
set(WD_FUZZ_COMMON
  ${CMAKE_SOURCE_DIR}/platform/Files.cpp
  ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzStubs.cpp)

# wd_fuzz_target(<name> <target source> CORPUS <folder>...
#                [SOURCES <units of the tree>...] [LIBS <libraries>...]
#                [DEPENDS <headers>...] [MAX_LEN <bytes>] [SECONDS <s>])
# Builds the program <name> and the test <name>. DEPENDS names the headers
# the sources include (clang++ is run directly, so CMake cannot see them).
# The corpus folders are only read: with libFuzzer new inputs go to a scratch folder of the build,
# and faults found land in the build folder as crash-* files.
function(wd_fuzz_target name source)
  cmake_parse_arguments(ARG "" "MAX_LEN;SECONDS" "CORPUS;SOURCES;LIBS;DEPENDS" ${ARGN})
  if(NOT IS_ABSOLUTE ${source})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 4)
  endif()
  set(sources ${source} ${ARG_SOURCES} ${WD_FUZZ_COMMON})
  if(WD_LIBFUZZER)
    set(exe ${CMAKE_CURRENT_BINARY_DIR}/${name}.fuzzer)
    set(links)
    foreach(lib IN LISTS ARG_LIBS)
      list(APPEND links -l${lib})
    endforeach()
    add_custom_command(OUTPUT ${exe}
      COMMAND ${WD_CLANGXX} -std=c++20 -g -O1 ${WD_WARNING_FLAGS} -fsanitize=fuzzer,address,undefined
              -fno-sanitize-recover=undefined -I${CMAKE_SOURCE_DIR} ${sources} ${links} -o ${exe}
      DEPENDS ${sources} ${ARG_DEPENDS}
      COMMENT "Building the fuzz target ${name} with libFuzzer"
      VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${exe})
    set(work ${CMAKE_CURRENT_BINARY_DIR}/work/${name})
    set(max_len)
    if(ARG_MAX_LEN)
      set(max_len "-max_len=${ARG_MAX_LEN}")
    endif()
    list(JOIN ARG_CORPUS "' '" corpus)
    add_test(NAME ${name}
      COMMAND sh -c "mkdir -p '${work}' && exec '${exe}' -max_total_time=${ARG_SECONDS} -timeout=10 -rss_limit_mb=2048 ${max_len} -print_final_stats=1 -artifact_prefix='${CMAKE_CURRENT_BINARY_DIR}/' '${work}' '${corpus}'")
  else()
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzReplay.cpp)
    wd_warnings(${name})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name} -runs=20000 ${ARG_CORPUS})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endfunction()
