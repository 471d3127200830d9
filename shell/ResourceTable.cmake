# A plug-in's icons, pictures and cursors, compiled into it as a table keyed by numeric id.
#
# Under a resources folder, Icons/<id>.png are icons, Pictures/<id>.png bitmaps and
# Cursors/<id>.png cursors with their hot spot at (0, 0), or Cursors/<id>_<x>_<y>.png with it at
# (x, y). Ids run from 1 to 65535. Other files in those folders are not resources; a .png there
# whose name breaks the rule, or that is no PNG file, stops the build.
#
# Included, this file defines qm_resource_table(); run with cmake -P, it writes the table:
#   cmake -DQM_RESOURCE_ROOT=<folder> -DQM_RESOURCE_OUTPUT=<file.cpp> -P ResourceTable.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(QM_RESOURCE_TABLE_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
set(QM_RESOURCE_FOLDERS Icons Pictures Cursors)
set(QM_RESOURCE_KINDS kAdmIconResource kAdmBitmapResource kAdmCursorResource)

# qm_resource_table(TARGET ROOT): generates the table of the PNG files under ROOT into TARGET's
# sources. TARGET must see PluginResources.h, which declares the table.
function(qm_resource_table target root)
  set(pngs)
  foreach(folder ${QM_RESOURCE_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${root}/${folder}/*.png)
    list(APPEND pngs ${found})
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}Resources.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DQM_RESOURCE_ROOT=${root} -DQM_RESOURCE_OUTPUT=${output}
            -P ${QM_RESOURCE_TABLE_SCRIPT}
    DEPENDS ${pngs} ${QM_RESOURCE_TABLE_SCRIPT}
    COMMENT "Resource table of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# One resource file as a C array named `name`; sets the variables `id`, `hotX`, `hotY` and `code`
# in the caller.
function(qm_resource_array file name)
  get_filename_component(base ${file} NAME)
  if(NOT base MATCHES "^([1-9][0-9]*)(_([0-9]+)_([0-9]+))?\\.png$")
    message(FATAL_ERROR "${file}: a resource's name is its id, as in 128.png")
  endif()
  set(number ${CMAKE_MATCH_1})
  set(x 0)
  set(y 0)
  if(CMAKE_MATCH_2)
    set(x ${CMAKE_MATCH_3})
    set(y ${CMAKE_MATCH_4})
  endif()
  string(LENGTH ${number} digits)
  if(digits GREATER 5 OR number GREATER 65535)
    message(FATAL_ERROR "${file}: resource ids run from 1 to 65535")
  endif()
  file(READ ${file} hex HEX)
  string(SUBSTRING "${hex}" 0 16 signature)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${file}: not a PNG file")
  endif()
  # Sixteen bytes a line keeps the generated file readable in a diff or a debugger.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
  set(id ${number} PARENT_SCOPE)
  set(hotX ${x} PARENT_SCOPE)
  set(hotY ${y} PARENT_SCOPE)
  set(code "const unsigned char ${name}[] = {\n    ${bytes}};\n" PARENT_SCOPE)
endfunction()

function(qm_write_resource_table root output)
  set(arrays "")
  set(rows "")
  set(seen "")
  set(count 0)
  foreach(folder kind IN ZIP_LISTS QM_RESOURCE_FOLDERS QM_RESOURCE_KINDS)
    file(GLOB files ${root}/${folder}/*.png)
    list(SORT files)
    foreach(file ${files})
      qm_resource_array(${file} kData${count})
      if("${kind}:${id}" IN_LIST seen)
        message(FATAL_ERROR "${file}: a second ${folder} resource with id ${id}")
      endif()
      list(APPEND seen "${kind}:${id}")
      string(APPEND arrays "${code}")
      string(APPEND rows
        "    {${id}, ${kind}, kData${count}, sizeof kData${count}, ${hotX}, ${hotY}},\n")
      math(EXPR count "${count} + 1")
    endforeach()
  endforeach()
  if(count EQUAL 0)
    # An array cannot be empty; the count keeps the one row out of reach.
    set(rows "    {0, kAdmIconResource, nullptr, 0, 0, 0},\n")
  endif()
  file(WRITE ${output}.new
    "// Generated at build time from the PNG files under ${root}; edit those instead.\n"
    "#include \"PluginResources.h\"\n\nnamespace {\n\n${arrays}\n} // namespace\n\n"
    "const AdmResource kPluginResources[] = {\n${rows}};\n"
    "const size_t kPluginResourceCount = ${count};\n")
  # Rewriting only what changed spares the compiler a run.
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND QM_RESOURCE_OUTPUT)
  qm_write_resource_table(${QM_RESOURCE_ROOT} ${QM_RESOURCE_OUTPUT})
endif()
