# Checks the tile painter as the build runs it: a small glyph map gives a
# 24-bit sheet 960 pixels wide and as tall as its highest tile needs, the
# same bytes every time; a broken map stops it with "file:line: message"
# and writes nothing.
#   cmake -DTILES=<mv-tiles> -DFIXTURES=<tests/fixtures/tiles> -DWORK=<scratch folder> -P check_tiles.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# A little-endian number of `bytes` bytes at `offset` of a file.
function(read_le file offset bytes out)
  file(READ ${file} hex OFFSET ${offset} LIMIT ${bytes} HEX)
  set(value 0)
  math(EXPR last "${bytes} - 1")
  foreach(i RANGE ${last} 0 -1)
    math(EXPR at "${i} * 2")
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${TILES} ${FIXTURES}/small.toml ${WORK}/one.bmp RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tiles: the small map failed: ${err}")
endif()
file(READ ${WORK}/one.bmp magic LIMIT 2)
read_le(${WORK}/one.bmp 18 4 width)
read_le(${WORK}/one.bmp 22 4 height)
read_le(${WORK}/one.bmp 28 2 bits)
file(SIZE ${WORK}/one.bmp size)
# Tile 32 lies on the second row and its mask, 33, too: two rows of tiles.
if(NOT magic STREQUAL "BM" OR NOT width EQUAL 960 OR NOT height EQUAL 64 OR NOT bits EQUAL 24)
  message(FATAL_ERROR "tiles: expected a 24-bit 960 x 64 bitmap, got ${magic} ${width} x ${height} x ${bits}")
endif()
if(NOT size EQUAL 184374)
  message(FATAL_ERROR "tiles: a 960 x 64 bitmap of 24 bits takes 184374 bytes, not ${size}")
endif()

execute_process(COMMAND ${TILES} ${FIXTURES}/small.toml ${WORK}/two.bmp RESULT_VARIABLE rc)
file(SHA256 ${WORK}/one.bmp one)
file(SHA256 ${WORK}/two.bmp two)
if(NOT rc EQUAL 0 OR NOT one STREQUAL two)
  message(FATAL_ERROR "tiles: the same map painted two different sheets")
endif()

# Runs the painter on a map that must fail at `line`, leaving no `output`.
function(expect_fault source line output)
  execute_process(COMMAND ${TILES} ${source} ${output} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "tiles: accepted ${source}")
  endif()
  string(FIND "${err}" "${source}:${line}: " at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "tiles: expected a fault at ${source}:${line}, got: ${err}")
  endif()
  if(EXISTS ${output} OR EXISTS ${output}.tmp)
    message(FATAL_ERROR "tiles: wrote ${output} for ${source}")
  endif()
endfunction()
expect_fault(${FIXTURES}/broken.toml 8 ${WORK}/broken.bmp)
expect_fault(${FIXTURES}/missing_font.toml 5 ${WORK}/missing_font.bmp)
expect_fault(${WORK}/missing.toml 0 ${WORK}/missing.bmp)

# A failed run leaves an older sheet as it was.
file(COPY_FILE ${WORK}/one.bmp ${WORK}/kept.bmp)
execute_process(COMMAND ${TILES} ${FIXTURES}/broken.toml ${WORK}/kept.bmp RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
file(SHA256 ${WORK}/kept.bmp kept)
if(rc EQUAL 0 OR NOT kept STREQUAL one)
  message(FATAL_ERROR "tiles: a broken map touched the sheet already there")
endif()
