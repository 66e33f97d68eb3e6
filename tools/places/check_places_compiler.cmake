# Checks mv-places as the build runs it: the same sources give the same bytes,
# and a broken source stops it with "file:line: message" and writes nothing.
#   cmake -DPLACES=<mv-places> -DFIXTURE=<folder of sound maps> -DWORK=<scratch folder>
#         -P check_places_compiler.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/bad)

foreach(run IN ITEMS one two)
  execute_process(COMMAND ${PLACES} ${FIXTURE} ${WORK}/${run}.dat RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "places: the fixture maps were refused: ${err}")
  endif()
endforeach()
file(SHA256 ${WORK}/one.dat one)
file(SHA256 ${WORK}/two.dat two)
file(SIZE ${WORK}/one.dat size)
if(NOT one STREQUAL two OR NOT size EQUAL 115)
  message(FATAL_ERROR "places: two runs gave different files, or ${size} bytes instead of 115 (an index of 15 maps and two maps)")
endif()

# A picture character the legend lacks, on line 4.
file(WRITE ${WORK}/bad/01-sign.txt "map 1\nlegend s: 21 -6 0 0 0 2\npicture\n.s\nend\n")
execute_process(COMMAND ${PLACES} ${WORK}/bad ${WORK}/bad.dat RESULT_VARIABLE rc ERROR_VARIABLE err)
string(FIND "${err}" "${WORK}/bad/01-sign.txt:4: " at)
if(rc EQUAL 0 OR NOT at EQUAL 0 OR EXISTS ${WORK}/bad.dat)
  message(FATAL_ERROR "places: expected a fault at 01-sign.txt:4 and no output, got ${rc}: ${err}")
endif()

# A text the string table lacks, on line 4 again.
file(WRITE ${WORK}/strings.tsv "# none\n1\tодна\n")
file(WRITE ${WORK}/bad/01-sign.txt "map 1\nlegend s: 21 -6 0 0 0 2\npicture\nss\nend\n")
execute_process(COMMAND ${PLACES} ${WORK}/bad ${WORK}/bad.dat ${WORK}/strings.tsv RESULT_VARIABLE rc
                ERROR_VARIABLE err)
string(FIND "${err}" "${WORK}/bad/01-sign.txt:4: map 1, cell (0, 0): text 2" at)
if(rc EQUAL 0 OR NOT at EQUAL 0 OR EXISTS ${WORK}/bad.dat OR EXISTS ${WORK}/bad.dat.tmp)
  message(FATAL_ERROR "places: expected the missing text at 01-sign.txt:4 and no output, got ${rc}: ${err}")
endif()
execute_process(COMMAND ${PLACES} ${WORK}/bad ${WORK}/bad.dat RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/bad.dat)
  message(FATAL_ERROR "places: without the string table the sign's text is not checked")
endif()
