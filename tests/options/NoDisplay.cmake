# The game and the options tool without a display: each says in one line
# what is missing and ends with a failing status, writing nothing.
#   cmake -DPROGRAMS="Wormdrift=<path>;Options=<path>" -DWORK=<folder> -P NoDisplay.cmake
cmake_minimum_required(VERSION 3.20)
set(cases
  "no display|no X11 or Wayland display is set \\(DISPLAY and WAYLAND_DISPLAY are empty\\)|"
  "unreachable|the display cannot be reached \\(DISPLAY=\":4711\"\\)|DISPLAY=:4711")
set(failures "")
foreach(program IN LISTS PROGRAMS)
  string(REGEX REPLACE "=.*" "" name "${program}")
  string(REGEX REPLACE "^[^=]*=" "" path "${program}")
  foreach(c IN LISTS cases)
    string(REPLACE "|" ";" parts "${c}")
    list(GET parts 0 label)
    list(GET parts 1 want)
    list(GET parts 2 extra)
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${WORK}")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
              --unset=SDL_VIDEODRIVER --unset=QT_QPA_PLATFORM --unset=WORMDRIFT_GRAPHICS
              ${extra} "${path}"
      WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out
      TIMEOUT 30)
    string(STRIP "${err}" err)
    file(GLOB left "${WORK}/*")
    if(NOT rc MATCHES "^[1-9][0-9]*$")
      list(APPEND failures "${name}, ${label}: status \"${rc}\", not a failing exit")
    endif()
    if(NOT err MATCHES "^${name}: cannot open a window: ${want}$")
      list(APPEND failures "${name}, ${label}: said \"${err}\"")
    endif()
    if(left)
      list(APPEND failures "${name}, ${label}: wrote ${left}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(failures)
  string(REPLACE ";" "\n  " text "${failures}")
  message(FATAL_ERROR "Without a display:\n  ${text}")
endif()
