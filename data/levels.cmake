# Level collections: every folder data/levels/<Collection>/ of level sources
# becomes ${WD_GAME_DIR}/Collections/<Collection>.cln, compiled by levelc.
# The sources are taken in the order of their file names (FORMAT.md).
file(GLOB wd_level_folders LIST_DIRECTORIES true CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/levels/*)
set(wd_collections)
foreach(folder IN LISTS wd_level_folders)
  if(NOT IS_DIRECTORY ${folder})
    continue()
  endif()
  get_filename_component(collection ${folder} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.lvl)
  set(out ${WD_GAME_DIR}/Collections/${collection}.cln)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WD_GAME_DIR}/Collections
    COMMAND levelc collection ${folder} ${out}
    DEPENDS levelc ${sources}
    COMMENT "Compiling the level collection ${collection}"
    VERBATIM)
  list(APPEND wd_collections ${out})
endforeach()
add_custom_target(wd_collections DEPENDS ${wd_collections})
add_dependencies(wd_game_data wd_collections)
