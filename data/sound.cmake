# The game's sounds, music and credits: soundgen writes the samples of
# \Sound\Wav, musicgen turns the tunes of data/music into the modules of
# \Sound\Mus and writes music.ini (the in-game music is three tunes, under
# the keys ingame, ingame2 and ingame3), and the credits are copied beside
# them.
# One stamp covers the step; it re-runs when a generator or a source changes.
set(WD_SOUND_STAMP ${CMAKE_CURRENT_BINARY_DIR}/sound.stamp)
set(WD_MUSIC_TUNES
  intro=${CMAKE_CURRENT_SOURCE_DIR}/music/Intro.tune
  menu=${CMAKE_CURRENT_SOURCE_DIR}/music/Menu.tune
  ingame=${CMAKE_CURRENT_SOURCE_DIR}/music/InGame.tune
  ingame2=${CMAKE_CURRENT_SOURCE_DIR}/music/DeepBurrow.tune
  ingame3=${CMAKE_CURRENT_SOURCE_DIR}/music/CloudHop.tune)
file(GLOB WD_MUSIC_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/music/*.tune)
file(GLOB WD_CREDITS_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/credits/*.txt)

add_custom_command(
  OUTPUT ${WD_SOUND_STAMP}
  COMMAND soundgen ${WD_GAME_DIR}/Sound/Wav
  COMMAND musicgen ${WD_GAME_DIR}/Sound/Mus ${WD_GAME_DIR}/music.ini ${WD_MUSIC_TUNES}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/credits/Credits.txt ${WD_GAME_DIR}/Credits.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${WD_SOUND_STAMP}
  DEPENDS soundgen musicgen ${WD_MUSIC_SOURCES} ${WD_CREDITS_SOURCES}
  COMMENT "Sounds, music and credits into ${WD_GAME_DIR}"
  VERBATIM)
add_custom_target(wd_sound_data DEPENDS ${WD_SOUND_STAMP})
add_dependencies(wd_game_data wd_sound_data)
