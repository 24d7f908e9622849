# The eleven texture fonts: fontgen rasterises data/fonts/*.font into
# ${WD_GAME_DIR}/Fonts (an .itf index and a .tga picture each) and draws the
# look-at sheets into ${CMAKE_BINARY_DIR}/font-sheets. Re-run whenever the
# generator or a font description changes; the stamp records the last run.
file(GLOB WD_FONT_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fonts/*.font)
set(WD_FONTS_STAMP ${CMAKE_CURRENT_BINARY_DIR}/fonts.stamp)
add_custom_command(
  OUTPUT ${WD_FONTS_STAMP}
  COMMAND $<TARGET_FILE:fontgen>
          --data ${CMAKE_CURRENT_SOURCE_DIR}/fonts
          --out ${WD_GAME_DIR}/Fonts
          --sheets ${CMAKE_BINARY_DIR}/font-sheets
  COMMAND ${CMAKE_COMMAND} -E touch ${WD_FONTS_STAMP}
  DEPENDS fontgen ${WD_FONT_FILES}
  COMMENT "Generating the texture fonts into ${WD_GAME_DIR}/Fonts"
  VERBATIM)
add_custom_target(wd_fonts DEPENDS ${WD_FONTS_STAMP})
add_dependencies(wd_game_data wd_fonts)
