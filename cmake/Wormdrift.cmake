# Helpers shared by every folder of the tree.

# Warnings are on everywhere; the tree builds clean under them with GCC and
# Clang. CI turns them into errors (scripts/test.sh sets WD_WERROR). Library
# headers come in as system headers, so only our own code is judged.
option(WD_WERROR "Warnings in our own code are errors" OFF)
set(WD_WARNING_FLAGS -Wall -Wextra)
if(WD_WERROR)
  list(APPEND WD_WARNING_FLAGS -Werror)
endif()
function(wd_warnings target)
  target_compile_options(${target} PRIVATE ${WD_WARNING_FLAGS})
endfunction()

# The game's libraries in link order; executables link them as one group.
set(WD_GAME_LIBS wd_menus wd_screens wd_game wd_render wd_config wd_core wd_platform)

# One static library from the sources of a folder (not its subfolders).
# EXCLUDE names files of the folder that belong to a program instead.
function(wd_folder_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT sources)
    # A folder without sources yet still yields a library to link.
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  wd_warnings(${name})
endfunction()
