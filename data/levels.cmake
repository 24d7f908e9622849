# Level collections: every folder data/levels/<Collection>/ of level sources
# becomes ${WD_GAME_DIR}/Collections/<Collection>.cln, compiled by levelc,
# and its levels' key scripts (<name>.keys beside <name>.lvl) the proofs
# beside it, <Collection>.proofs, each played to its win by levelc.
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
  file(GLOB scripts CONFIGURE_DEPENDS ${folder}/*.keys)
  set(out ${WD_GAME_DIR}/Collections/${collection}.cln)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WD_GAME_DIR}/Collections
    COMMAND levelc collection ${folder} ${out}
    DEPENDS levelc ${sources}
    COMMENT "Compiling the level collection ${collection}"
    VERBATIM)
  set(proofs ${WD_GAME_DIR}/Collections/${collection}.proofs)
  add_custom_command(OUTPUT ${proofs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WD_GAME_DIR}/Collections
    COMMAND levelc proofs ${folder} ${proofs}
    DEPENDS levelc ${sources} ${scripts}
    COMMENT "Proving the level collection ${collection}"
    VERBATIM)
  list(APPEND wd_collections ${out} ${proofs})
endforeach()
add_custom_target(wd_collections DEPENDS ${wd_collections})
add_dependencies(wd_game_data wd_collections)
