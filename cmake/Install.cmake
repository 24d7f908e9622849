# Installing: `cmake --install build --prefix P` (or the Debian package of
# cmake/Package.cmake) lays the game out as Debian lays out a game:
#   P/games/wormdrift, wormdrift-options   the launcher, the commands a player runs
#   P/libexec/wormdrift/                   the programs (Wormdrift, Options, Vantrel)
#   P/share/games/wormdrift/               the read-only game data, pictures already
#                                          converted, so the game never writes there
#   P/share/applications, icons, metainfo  the desktop's entry and icon
#   P/share/man/man6, P/share/doc/wormdrift   the manual pages, copyright, changelog
# The launcher gives each user a game folder of his own under
# $XDG_DATA_HOME/wormdrift that links to the installed files; no prefix makes
# the data folder that folder (share/games/wormdrift is never
# share/wormdrift), and the launcher refuses one that would be.
set(WD_INSTALL_LAUNCHERS games)
set(WD_INSTALL_PROGRAMS libexec/wormdrift)
set(WD_INSTALL_DATA share/games/wormdrift)
# Who answers for the packages (the Debian package's Maintainer field, the
# changelog, the copyright file's contact).
set(WD_MAINTAINER "Wormdrift developers <wormdrift@users.noreply.github.com>"
    CACHE STRING "Name and mail address of the packages' maintainer")
# Where the Debian package installs (cmake/Package.cmake); the manual pages
# name its paths.
set(WD_PACKAGE_PREFIX /usr)
# The release's date, for the changelog and the manual pages.
set(WD_RELEASE_DATE 2027-01-01)
set(WD_RELEASE_DATE_RFC2822 "Fri, 01 Jan 2027 12:00:00 +0000")

# The first-start conversion, done once on a copy of its sources.
set(WD_STAGE ${CMAKE_BINARY_DIR}/install-stage)
set(WD_STAGE_TEXTURES ${WD_STAGE}/Textures)
add_custom_command(OUTPUT ${WD_STAGE_TEXTURES}/Menu0Back.tga
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WD_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WD_STAGE_TEXTURES}/Tarvik
  COMMAND ${CMAKE_COMMAND} -E copy ${WD_GAME_DIR}/Textures/Menu0Back.jpg
          ${WD_GAME_DIR}/Textures/BackMask.tga ${WD_STAGE_TEXTURES}
  COMMAND ${CMAKE_COMMAND} -E copy ${WD_GAME_DIR}/Textures/Tarvik/Publisher1_logo.jpg
          ${WD_STAGE_TEXTURES}/Tarvik
  COMMAND picconv ${WD_STAGE}
  # The pictures are no rule's outputs; the art step's stamp stands for them.
  DEPENDS picconv wd_game_data ${CMAKE_BINARY_DIR}/art.stamp
  COMMENT "Converting the shipped JPEG pictures for installing"
  VERBATIM)
add_custom_target(wd_install_stage ALL DEPENDS ${WD_STAGE_TEXTURES}/Menu0Back.tga)

install(TARGETS Wormdrift Options Vantrel RUNTIME DESTINATION ${WD_INSTALL_PROGRAMS})
# The compiler's name and version in each program is of no use installed.
install(CODE "foreach(program Wormdrift Options Vantrel)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${WD_INSTALL_PROGRAMS}/\${program}\"
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")
install(DIRECTORY ${WD_GAME_DIR}/Textures DESTINATION ${WD_INSTALL_DATA}
        PATTERN "*.jpg" EXCLUDE
        PATTERN "BackMask.tga" EXCLUDE
        PATTERN "Menu0Back.tga" EXCLUDE
        PATTERN "Publisher*_logo.tga" EXCLUDE)
install(FILES ${WD_STAGE_TEXTURES}/Menu0Back.tga DESTINATION ${WD_INSTALL_DATA}/Textures)
install(FILES ${WD_STAGE_TEXTURES}/Tarvik/Publisher1_logo.tga DESTINATION ${WD_INSTALL_DATA}/Textures/Tarvik)
install(DIRECTORY ${WD_GAME_DIR}/Fonts ${WD_GAME_DIR}/Sound ${WD_GAME_DIR}/Collections
        DESTINATION ${WD_INSTALL_DATA})
install(FILES ${WD_GAME_DIR}/Wormdrift.ini ${WD_GAME_DIR}/music.ini ${WD_GAME_DIR}/Credits.txt
        DESTINATION ${WD_INSTALL_DATA})

# The launcher, and wormdrift-options: the same launcher by another name.
set(WD_STAGE_INSTALL ${CMAKE_BINARY_DIR}/install-stage-launcher)
configure_file(${CMAKE_SOURCE_DIR}/data/install/wormdrift ${WD_STAGE_INSTALL}/wormdrift @ONLY)
file(CREATE_LINK wormdrift ${WD_STAGE_INSTALL}/wormdrift-options SYMBOLIC)
install(PROGRAMS ${WD_STAGE_INSTALL}/wormdrift ${WD_STAGE_INSTALL}/wormdrift-options
        DESTINATION ${WD_INSTALL_LAUNCHERS})

# The desktop entry names the launcher by its installed path (P/games is
# on few users' PATH), written when the prefix is known: at install time.
install(CODE "set(WD_DESKTOP_SOURCE \"${CMAKE_SOURCE_DIR}/data/install/wormdrift.desktop\")
  set(WD_DESKTOP_STAGED \"${WD_STAGE_INSTALL}/wormdrift.desktop\")
  set(WD_LAUNCHER_RELATIVE \"${WD_INSTALL_LAUNCHERS}/wormdrift\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)
install(FILES ${WD_STAGE_INSTALL}/wormdrift.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/install/io.github.wormdrift.Wormdrift.metainfo.xml
        DESTINATION share/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/wormdrift-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME wormdrift.png)
endforeach()

# The manual pages and the changelog, compressed as Debian ships them
# (gzip -9 without a time stamp, so the same build gives the same bytes);
# the copyright file as it is.
set(WD_MAN_DATE ${WD_RELEASE_DATE})
set(WD_MAN_DATA ${WD_PACKAGE_PREFIX}/${WD_INSTALL_DATA})
set(WD_MAN_PROGRAMS ${WD_PACKAGE_PREFIX}/${WD_INSTALL_PROGRAMS})
set(compressed)
foreach(page wormdrift.6 wormdrift-options.6 changelog)
  configure_file(${CMAKE_SOURCE_DIR}/data/install/${page} ${WD_STAGE_INSTALL}/${page} @ONLY)
  add_custom_command(OUTPUT ${WD_STAGE_INSTALL}/${page}.gz
    COMMAND gzip -9 -n -f -k ${WD_STAGE_INSTALL}/${page}
    DEPENDS ${WD_STAGE_INSTALL}/${page}
    VERBATIM)
  list(APPEND compressed ${WD_STAGE_INSTALL}/${page}.gz)
endforeach()
add_custom_target(wd_install_docs ALL DEPENDS ${compressed})
install(FILES ${WD_STAGE_INSTALL}/wormdrift.6.gz ${WD_STAGE_INSTALL}/wormdrift-options.6.gz
        DESTINATION share/man/man6)
configure_file(${CMAKE_SOURCE_DIR}/data/install/copyright ${WD_STAGE_INSTALL}/copyright @ONLY)
install(FILES ${WD_STAGE_INSTALL}/copyright ${WD_STAGE_INSTALL}/changelog.gz
        DESTINATION share/doc/wormdrift)
# What lintian may say of the package, each with its reason.
install(FILES ${CMAKE_SOURCE_DIR}/data/install/lintian-overrides DESTINATION share/lintian/overrides
        RENAME wormdrift)
