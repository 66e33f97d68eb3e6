# The three tile sheets, painted by mv-tiles from their glyph maps.
foreach(sheet IN ITEMS "features=Features.bmp" "items=Items.bmp" "monsters=Monsters.bmp")
  string(REPLACE "=" ";" sheet ${sheet})
  list(GET sheet 0 name)
  list(GET sheet 1 output)
  # A sheet's glyph map is data/tiles/<name>.toml, or a folder of them.
  file(GLOB folder_maps CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${name}/*.toml)
  if(folder_maps)
    set(source ${CMAKE_CURRENT_LIST_DIR}/${name})
    set(depends ${folder_maps})
  else()
    set(source ${CMAKE_CURRENT_LIST_DIR}/${name}.toml)
    set(depends ${source})
  endif()
  set(out ${MORVOLT_CONTENT_DIR}/${output})
  # Fontconfig keeps its caches to the end of the process; a sanitizer build
  # would count them as leaks.
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:mv-tiles> ${source} ${out}
    DEPENDS mv-tiles ${depends}
    COMMENT "Painting ${output}"
    VERBATIM)
  list(APPEND MORVOLT_CONTENT_FILES ${out})
endforeach()
