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

# The address and undefined-behaviour sanitizers for every program of the
# tree; the first fault ends the program. CI runs the whole suite in such a
# build too (scripts/test.sh). Leaks of third-party libraries are named in
# tests/sanitizers/lsan.supp, which the tests find through LSAN_OPTIONS.
option(WD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(WD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Hardening, as Debian builds its packages: the checked string and memory
# functions wherever the optimiser knows a buffer's size (not under the
# sanitizers, which check those calls themselves), the stack guarded, and
# the relocations bound at start and then read-only.
if(NOT WD_SANITIZE)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# The game's libraries, bottom to top, one folder each: the tree is the
# architecture. Each links only what it uses, and only downward, with no
# loop at all; a ctest check (layers) fails when a library includes a
# header of a library it does not link, when the links loop, when a folder
# holds a unit its library does not build, or when docs/ARCHITECTURE.md
# does not list every unit once.
#   platform  the stand-ins for the platform (SDL2, OpenGL, audio, files)
#   core      the object tree, log, utilities, timers, input, frame globals
#   config    the settings file and display formats
#   render    device layer, textures, primitives, fonts
#   game      the rules: grid, levels, objects, the map and its view
#   store     the player store and the sound depot
#   toolkit   screen and menu base, buttons, text input, lists, dialogs
#   screens   every screen: splash, menus, About, Help, players, levels, game
#   frame     the application frame, the screen root and the program body
set(WD_LAYERS wd_platform wd_core wd_config wd_render wd_game wd_store wd_toolkit wd_screens wd_frame)
# What a program of the whole game links.
set(WD_GAME_LIBS wd_frame)
# What headless programs (runner, level compiler, benchmark) link.
set(WD_RULES_LIBS wd_game)

# A headless program loads only the shared libraries its code calls: the
# rules reach the window system only through platform/Desktop, so SDL,
# OpenGL, the audio and the window libraries stay out (the headless check
# in tools/ holds them to it). With STATIC_RUNTIME the C++ runtime is linked
# in as well, which halves the start-up of a short run; not for a program
# that also loads a C++ library of the system (it would get two runtimes).
function(wd_headless target)
  cmake_parse_arguments(ARG "STATIC_RUNTIME" "" "" ${ARGN})
  target_link_options(${target} PRIVATE LINKER:--as-needed)
  if(ARG_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# The library of the current folder, from the units UNITS names (without
# ".cpp"); a unit that does not exist stops the configure step. The
# library's folder, units and links are recorded for the layers check.
function(wd_folder_library name)
  cmake_parse_arguments(ARG "" "" "UNITS;LINKS" ${ARGN})
  set(sources)
  foreach(unit IN LISTS ARG_UNITS)
    set(file ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.cpp)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${name}: the unit ${unit} is not in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    list(APPEND sources ${file})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  wd_warnings(${name})
  wd_record_layer(${name} ${ARG_LINKS})
endfunction()

# The program body of a library's folder (the game's in frame/, the
# options tool's in options/): built as the program name from the one unit,
# linking the folder's library, and recorded so that the layers check holds
# its includes to what that library reaches.
function(wd_folder_program name unit library)
  add_executable(${name} ${unit}.cpp)
  wd_warnings(${name})
  target_link_libraries(${name} PRIVATE ${library})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WD_GAME_DIR})
  set_property(GLOBAL APPEND PROPERTY WD_LAYER_PROGRAMS ${name})
  set_property(GLOBAL PROPERTY WD_LAYER_LINKS_${name} ${library})
endfunction()

# The layers check's manifest: per library its links (our own libraries
# only), written once every folder has been read.
function(wd_record_layer name)
  set(own)
  foreach(link IN LISTS ARGN)
    if(link MATCHES "^wd_")
      list(APPEND own ${link})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY WD_LAYER_LIBS ${name})
  set_property(GLOBAL PROPERTY WD_LAYER_LINKS_${name} "${own}")
endfunction()

# One line a library or program body: name|kind|folder|units|links.
function(wd_write_layer_manifest path)
  get_property(libs GLOBAL PROPERTY WD_LAYER_LIBS)
  get_property(programs GLOBAL PROPERTY WD_LAYER_PROGRAMS)
  set(text "")
  foreach(target IN LISTS libs programs)
    set(kind library)
    if(target IN_LIST programs)
      set(kind program)
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    get_property(links GLOBAL PROPERTY WD_LAYER_LINKS_${target})
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
    set(files)
    foreach(src IN LISTS sources)
      if(NOT IS_ABSOLUTE ${src})
        set(src ${dir}/${src})
      endif()
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
      list(APPEND files ${rel})
    endforeach()
    string(REPLACE ";" "," files "${files}")
    string(REPLACE ";" "," links "${links}")
    string(APPEND text "${target}|${kind}|${folder}|${files}|${links}\n")
  endforeach()
  file(WRITE ${path} "${text}")
endfunction()
