# Installing: `cmake --install build --prefix P` (or the Debian package of
# cmake/Package.cmake) puts
#   P/bin/wormdrift                 the launcher, the command a player runs
#   P/lib/wormdrift/                the programs (Wormdrift, Options, Vantrel)
#   P/share/wormdrift/              the read-only game data, pictures already
#                                   converted, so the game never writes there
#   P/share/applications, icons, metainfo   the desktop's entry and icon
# The launcher gives each user a game folder of his own under
# $XDG_DATA_HOME/wormdrift that links to the installed files.
set(WD_INSTALL_PROGRAMS lib/wormdrift)
set(WD_INSTALL_DATA share/wormdrift)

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

configure_file(${CMAKE_SOURCE_DIR}/data/install/wormdrift ${CMAKE_BINARY_DIR}/install-stage-launcher/wormdrift
               @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install-stage-launcher/wormdrift DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/data/install/wormdrift.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/install/io.github.wormdrift.Wormdrift.metainfo.xml
        DESTINATION share/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/wormdrift-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME wormdrift.png)
endforeach()
