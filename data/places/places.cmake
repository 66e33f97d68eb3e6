# Places.dat, the hand-drawn maps: one source a map in data/places/, checked
# against the string table for the texts their entrances name.
file(GLOB place_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
if(place_sources)
  set(places_out ${MORVOLT_CONTENT_DIR}/Places.dat)
  add_custom_command(
    OUTPUT ${places_out}
    COMMAND mv-places ${CMAKE_CURRENT_LIST_DIR} ${places_out} ${CMAKE_CURRENT_SOURCE_DIR}/strings.tsv
    DEPENDS mv-places ${place_sources} ${CMAKE_CURRENT_SOURCE_DIR}/strings.tsv
    COMMENT "Compiling Places.dat"
    VERBATIM)
  list(APPEND MORVOLT_CONTENT_FILES ${places_out})
endif()
