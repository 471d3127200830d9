# What `cmake --install` puts down works as it is: qmhost finds the plug-ins, the plug-ins their
# language files, the auto-trace plug-in its tracing library and the main plug-in the news
# program, all in the installed tree and nowhere in the build.
#   cmake -DBUILD=<build folder> -DWORK=<folder> -DPICTURE=<png> -DDOCUMENT=<svg> -P this file
cmake_minimum_required(VERSION 3.25)

function(fail text)
  message(SEND_ERROR "${text}")
endfunction()

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE messages)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the install failed: ${messages}")
endif()

set(installed bin/qmhost bin/Heraldix bin/Heraldix.conf)
foreach(version 21 22 23 24)
  list(APPEND installed plugins/AI${version}/QuillmarchAI${version}.so
       plugins/AI${version}/Language/English.tfd plugins/AI${version}/Language/Japanese.tfd)
endforeach()
foreach(version 22 23)
  list(APPEND installed plugins/AI${version}/LinnavoAI${version}.so
       plugins/AI${version}/libOrvaneTraceLibrary.so
       plugins/AI${version}/Language/QMTrace-English.tfd)
endforeach()
foreach(file ${installed})
  if(NOT EXISTS ${prefix}/${file})
    fail("not installed: ${file}")
  endif()
endforeach()

# Runs the installed qmhost with starts recorded, not run; sets `result` and `errors`.
set(record ${WORK}/starts.jsonl)
function(run_installed)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QM_PROCESS_START_RECORD=${record}
            XDG_CONFIG_HOME=${WORK}/config
            ${prefix}/bin/qmhost --prefs ${WORK}/prefs.json ${ARGN}
    RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE text TIMEOUT 120)
  set(result ${code} PARENT_SCOPE)
  set(errors "${text}" PARENT_SCOPE)
endfunction()

# The first document asks for the news program installed beside the plug-ins; a trace dialog
# binds the installed library (a missing one is an alert) and is cancelled with its button.
run_installed(--open ${DOCUMENT} --open ${PICTURE} --select-all --dialogs item:19
              --menu "Quillmarch Trace")
if(NOT result EQUAL 0 OR errors MATCHES "alert:")
  fail("the installed run failed (${result}): ${errors}")
endif()
if(NOT EXISTS ${record})
  fail("the news program was not asked for")
else()
  file(READ ${record} starts)
  string(FIND "${starts}" "\"program\":\"${prefix}/bin/Heraldix\"" at)
  if(at EQUAL -1)
    fail("the news program was not asked for at ${prefix}/bin/Heraldix: ${starts}")
  endif()
endif()

# The main plug-in's texts come from its installed language files, in English and Japanese.
set(shown "")
foreach(locale en_US ja_JP)
  run_installed(--locale ${locale} --menu "Quillmarch Braille")
  if(NOT errors MATCHES "alert: [^<\n]+\n" OR errors MATCHES "<k" OR errors IN_LIST shown)
    fail("no text from the ${locale} language file: ${errors}")
  endif()
  list(APPEND shown "${errors}")
endforeach()

file(REMOVE_RECURSE ${WORK})
