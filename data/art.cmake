# Pictures: artgen draws every picture of the game from data/art into the
# game folder, and the contact sheets (one PNG per texture group) into
# ${CMAKE_BINARY_DIR}/art-sheets, and the desktop icons into
# ${CMAKE_BINARY_DIR}/icons. Re-runs when the generator or anything in
# data/art changes; the stamp file records the last run.
set(WD_ART_STAMP ${CMAKE_BINARY_DIR}/art.stamp)
file(GLOB WD_ART_INPUTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/art/*)
add_custom_command(OUTPUT ${WD_ART_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND artgen --data ${CMAKE_CURRENT_SOURCE_DIR}/art --out ${WD_GAME_DIR}
          --sheets ${CMAKE_BINARY_DIR}/art-sheets --stamp ${WD_ART_STAMP}
          --icons ${CMAKE_BINARY_DIR}/icons
  # The pictures other rules read by name (the install stage's conversion).
  BYPRODUCTS ${WD_GAME_DIR}/Textures/Menu0Back.jpg ${WD_GAME_DIR}/Textures/BackMask.tga
             ${WD_GAME_DIR}/Textures/Tarvik/Publisher1_logo.jpg
  DEPENDS artgen ${WD_ART_INPUTS}
  COMMENT "Drawing the game's pictures"
  VERBATIM)
add_custom_target(wd_art DEPENDS ${WD_ART_STAMP})
add_dependencies(wd_game_data wd_art)
