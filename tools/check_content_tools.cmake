# Checks the content tools as the build runs them: a broken source stops the
# tool with "file:line: message" and writes nothing, and the same inputs give
# the same archive.
#   cmake -DTEXTS=<mv-texts> -DRECORDS=<mv-records> -DPACK=<mv-pack>
#         -DVALIDATE=<mv-validate> -DWORK=<scratch folder> -DSOURCE=<project folder>
#         -P check_content_tools.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs a tool that must fail on `source` line `line` and leave no `output`.
function(expect_fault what source line output)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${what}: accepted a broken source")
  endif()
  string(FIND "${err}" "${source}:${line}: " at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${what}: expected a fault at ${source}:${line}, got: ${err}")
  endif()
  if(EXISTS ${output} OR EXISTS ${output}.map OR EXISTS ${output}.tmp)
    message(FATAL_ERROR "${what}: wrote output for a broken source")
  endif()
endfunction()

# Texts: the second file has a character Windows-1251 lacks on its line 2.
file(MAKE_DIRECTORY ${WORK}/texts)
file(WRITE ${WORK}/texts/10-a.txt "[A]\nok\n")
file(WRITE ${WORK}/texts/20-b.txt "%% note\nулыбка 😀\n")
expect_fault(texts ${WORK}/texts/20-b.txt 2 ${WORK}/Texts.dat ${TEXTS} ${WORK}/texts ${WORK}/Texts.dat)

# Records: an unknown key on line 3.
file(WRITE ${WORK}/schema.toml "file = \"Small.dat\"\nlength = 2\n[[range]]\ntable = \"x\"\nfirst = 1\ncount = 2\n"
           "[[field]]\nname = \"A\"\ntype = \"integer\"\noffset = 0\nrequired = true\n")
file(WRITE ${WORK}/bad.toml "[x.1]\nA = 1\nB = 2\n")
expect_fault(records ${WORK}/bad.toml 3 ${WORK}/Small.dat ${RECORDS} ${WORK}/schema.toml ${WORK}/bad.toml ${WORK}/Small.dat)
# Bytes the TOML reader once crashed on, and a schema too large to hold: our
# own fault at the line, never a crash.
file(WRITE ${WORK}/cyrillic.toml "[x.1]\nA = 1\nЖ = 1\n")
expect_fault(records ${WORK}/cyrillic.toml 3 ${WORK}/Small.dat ${RECORDS} ${WORK}/schema.toml ${WORK}/cyrillic.toml
             ${WORK}/Small.dat)
file(WRITE ${WORK}/huge.toml "file = \"Small.dat\"\nlength = 40000\nfull_size = true\n[[range]]\ntable = \"x\"\n"
           "first = 1\ncount = 1000000\n[[field]]\nname = \"A\"\ntype = \"long\"\noffset = 0\ncount = 10000\n"
           "default = 0\n")
file(WRITE ${WORK}/one.toml "[x.1]\n")
expect_fault(records ${WORK}/huge.toml 4 ${WORK}/Small.dat ${RECORDS} ${WORK}/huge.toml ${WORK}/one.toml ${WORK}/Small.dat)
file(WRITE ${WORK}/good.toml "[x.2]\nA = -2\n")
execute_process(COMMAND ${RECORDS} ${WORK}/schema.toml ${WORK}/good.toml ${WORK}/Small.dat RESULT_VARIABLE rc
                ERROR_VARIABLE err)
file(SIZE ${WORK}/Small.dat size)
if(NOT rc EQUAL 0 OR NOT size EQUAL 4)
  message(FATAL_ERROR "records: a good source gave ${rc} (${err}) and ${size} bytes")
endif()
execute_process(COMMAND ${RECORDS} ${WORK}/schema.toml ${WORK}/good.toml ${WORK}/Other.dat RESULT_VARIABLE rc)
if(rc EQUAL 0 OR EXISTS ${WORK}/Other.dat)
  message(FATAL_ERROR "records: wrote Other.dat from a schema that makes Small.dat")
endif()

# The monster schemas with the tool itself: a part of a table makes the full
# file; as the whole table the same part is refused at its first gap.
foreach(table IN ITEMS "monsters=Monsters.dat=246456=64" "uniques=Uniks.dat=18564=44")
  string(REPLACE "=" ";" table ${table})
  list(GET table 0 name)
  list(GET table 1 file)
  list(GET table 2 bytes)
  list(GET table 3 gap_line)
  set(schema ${SOURCE}/data/schemas/${name}.toml)
  set(fixture ${SOURCE}/tests/fixtures/monsters/${name}_small.toml)
  execute_process(COMMAND ${RECORDS} --partial ${schema} ${fixture} ${WORK}/${file} RESULT_VARIABLE rc ERROR_VARIABLE err)
  file(SIZE ${WORK}/${file} size)
  if(NOT rc EQUAL 0 OR NOT size EQUAL bytes)
    message(FATAL_ERROR "records: ${name}_small.toml gave ${rc} (${err}) and ${size} bytes, not ${bytes}")
  endif()
  file(REMOVE ${WORK}/${file} ${WORK}/${file}.map)
  expect_fault(${name} ${fixture} ${gap_line} ${WORK}/${file} ${RECORDS} ${schema} ${fixture} ${WORK}/${file})
endforeach()

# The archive: the same files give the same bytes; a name too long is refused.
execute_process(COMMAND ${PACK} ${WORK}/one.mrv ${WORK}/Small.dat ${WORK}/texts/10-a.txt RESULT_VARIABLE rc1)
execute_process(COMMAND ${PACK} ${WORK}/two.mrv ${WORK}/texts/10-a.txt ${WORK}/Small.dat RESULT_VARIABLE rc2)
file(SHA256 ${WORK}/one.mrv one)
file(SHA256 ${WORK}/two.mrv two)
if(NOT rc1 EQUAL 0 OR NOT rc2 EQUAL 0 OR NOT one STREQUAL two)
  message(FATAL_ERROR "pack: the same files gave different archives")
endif()
file(WRITE ${WORK}/AVeryLongContentName.dat "x")
execute_process(COMMAND ${PACK} ${WORK}/long.mrv ${WORK}/AVeryLongContentName.dat RESULT_VARIABLE rc)
if(rc EQUAL 0 OR EXISTS ${WORK}/long.mrv)
  message(FATAL_ERROR "pack: packed a name of more than 20 characters")
endif()

# The validator fails on a fault and stamps nothing.
file(MAKE_DIRECTORY ${WORK}/content)
file(WRITE ${WORK}/content/MonInfo.dat "[A]\r\n")
file(WRITE ${WORK}/content/MonInfo.dat.map "src.txt:1\nsrc.txt:2\n")
file(WRITE ${WORK}/strings.tsv "101\tВоин\n")
execute_process(COMMAND ${VALIDATE} ${WORK}/content ${WORK}/handlers.tsv ${WORK}/strings.tsv ${WORK}/stamp
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR EXISTS ${WORK}/stamp)
  message(FATAL_ERROR "validate: passed a file that disagrees with its line map: ${err}")
endif()
