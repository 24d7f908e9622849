# Run by `cmake --install` (and by CPack): writes the desktop entry with the
# launcher's installed path, quoted as the desktop entry rules ask when the
# path holds a blank or a reserved character.
set(launcher "${CMAKE_INSTALL_PREFIX}/${WD_LAUNCHER_RELATIVE}")
if(launcher MATCHES "[ \t\"'\\\\$`<>~|&;*?#()]")
  string(REPLACE "\\" "\\\\\\\\" launcher "${launcher}")
  string(REPLACE "\"" "\\\\\"" launcher "${launcher}")
  string(REPLACE "`" "\\\\`" launcher "${launcher}")
  string(REPLACE "$" "\\\\$" launcher "${launcher}")
  set(launcher "\"${launcher}\"")
endif()
set(WD_LAUNCHER "${launcher}")
configure_file(${WD_DESKTOP_SOURCE} ${WD_DESKTOP_STAGED} @ONLY)
