# The resource table generator over small folders: what it takes from file names, and the build
# errors for files that break the naming rule.
#   cmake -DGENERATOR=<ResourceTable.cmake> -DFIXTURES=<folder> -DWORK=<folder> -P this file
cmake_minimum_required(VERSION 3.25)

set(failures 0)

# Runs the generator on FIXTURES/<name>, or on the folder given second; sets `result`, `output`
# (messages) and `table` (the file).
function(generate name)
  set(root ${FIXTURES}/${name})
  if(ARGC GREATER 1)
    set(root ${ARGV1})
  endif()
  set(table_file ${WORK}/${name}.cpp)
  file(REMOVE ${table_file})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DQM_RESOURCE_ROOT=${root}
            -DQM_RESOURCE_OUTPUT=${table_file} -P ${GENERATOR}
    RESULT_VARIABLE code ERROR_VARIABLE messages OUTPUT_QUIET)
  set(text "")
  if(EXISTS ${table_file})
    file(READ ${table_file} text)
  endif()
  # CMake wraps its messages; one line is easier to search.
  string(REGEX REPLACE "[ \n]+" " " messages "${messages}")
  set(result ${code} PARENT_SCOPE)
  set(output "${messages}" PARENT_SCOPE)
  set(table "${text}" PARENT_SCOPE)
endfunction()

function(fail what)
  message(SEND_ERROR "${what}")
  math(EXPR n "${failures} + 1")
  set(failures ${n} PARENT_SCOPE)
endfunction()

# Kinds by folder, hot spots from cursor names, the same id in two kinds, other files passed over.
generate(good)
if(NOT result EQUAL 0)
  fail("good: generator failed: ${output}")
endif()
foreach(row
    "{3, kAdmIconResource, kData0, sizeof kData0, 0, 0},"
    "{3, kAdmBitmapResource, kData1, sizeof kData1, 0, 0},"
    "{5, kAdmCursorResource, kData2, sizeof kData2, 2, 9},"
    "kPluginResourceCount = 3;")
  string(FIND "${table}" "${row}" at)
  if(at EQUAL -1)
    fail("good: table lacks ${row}:\n${table}")
  endif()
endforeach()

# An empty folder still gives a table, with no rows counted.
file(MAKE_DIRECTORY ${WORK}/empty-root)
generate(empty ${WORK}/empty-root)
string(FIND "${table}" "kPluginResourceCount = 0;" at)
if(NOT result EQUAL 0 OR at EQUAL -1)
  fail("empty: expected an empty table: ${output}\n${table}")
endif()

# Each broken folder stops the generator with a message naming the file, and writes no table.
foreach(case
    "bad-name|3a.png: a resource's name is its id"
    "not-png|4.png: not a PNG file"
    "duplicate|a second Cursors resource with id 5"
    "out-of-range|65536.png: resource ids run from 1 to 65535")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 expected)
  generate(${name})
  string(FIND "${output}" "${expected}" at)
  if(result EQUAL 0 OR at EQUAL -1 OR NOT table STREQUAL "")
    fail("${name}: expected a failure with \"${expected}\", got ${result}: ${output}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} resource table case(s) failed")
endif()
