# The format check: every C and C++ file of the tree is as clang-format
# writes it with the tree's .clang-format. Lists the files that differ and
# the command that mends them.
# Run: cmake -DSOURCE_DIR=<tree> [-DCLANG_FORMAT=<program>] -P CheckFormat.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckFormat: give SOURCE_DIR")
endif()
if(NOT CLANG_FORMAT)
  find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
endif()
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "format: clang-format is missing (scripts/install-deps.sh installs it)")
endif()

set(files)
foreach(folder platform core config render game store toolkit screens frame options tools tests)
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.c)
  list(APPEND files ${found})
endforeach()
list(SORT files)

# One run over every file; each difference is reported as
# "<file>:<line>:<column>: error: ...", from which the files are named.
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result ERROR_VARIABLE report
                OUTPUT_QUIET)
set(differ)
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: error" lines "${report}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error$" "" file "${line}")
    list(APPEND differ ${file})
  endforeach()
  list(REMOVE_DUPLICATES differ)
  if(NOT differ)
    message(FATAL_ERROR "format: clang-format failed:\n${report}")
  endif()
endif()

list(LENGTH files count)
if(differ)
  list(LENGTH differ n)
  list(JOIN differ "\n  " shown)
  message(FATAL_ERROR "format: ${n} of ${count} files differ from .clang-format:\n  ${shown}\n"
          "Mend them with: clang-format -i <file>...")
endif()
message("format: all ${count} files as .clang-format writes them")
