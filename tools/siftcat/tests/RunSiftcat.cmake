# Runs one siftcat scenario in a fresh work folder and checks its output, its messages and its
# exit status. Files are named relative to the work folder, which suits native and Wine runs.
#   -DSCENARIO= -DSIFTCAT= -DEMULATOR= -DTAGSIFT= -DDATA= -DWORK=

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${DATA}/page.html ${DATA}/notes.xyz ${DATA}/plain.wpd DESTINATION ${WORK})

# run(<args>...) sets `status` and `errors`; standard output goes to ${WORK}/out.
function(run)
  execute_process(COMMAND ${EMULATOR} ${SIFTCAT} ${ARGN}
                  WORKING_DIRECTORY ${WORK}
                  OUTPUT_FILE ${WORK}/out
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  set(status "${status}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

function(expect_status expected)
  if(NOT "${status}" STREQUAL "${expected}")
    message(FATAL_ERROR "siftcat exited with ${status}, expected ${expected}; stderr:\n${errors}")
  endif()
endfunction()

# The output must equal the concatenated files byte for byte; with CR line ends the expected
# LF files are turned into CR first.
function(expect_output line_end)
  set(expected "")
  foreach(file ${ARGN})
    file(READ ${DATA}/${file} part)
    string(APPEND expected "${part}")
  endforeach()
  if(line_end STREQUAL "CR")
    string(REPLACE "\n" "\r" expected "${expected}")
  endif()
  file(WRITE ${WORK}/expected "${expected}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/out ${WORK}/expected
                  RESULT_VARIABLE differs)
  if(differs)
    file(READ ${WORK}/out actual HEX)
    file(READ ${WORK}/expected wanted HEX)
    message(FATAL_ERROR "output differs\n actual:   ${actual}\n expected: ${wanted}")
  endif()
endfunction()

# Exactly one message line per failed file, each naming it.
function(expect_messages)
  string(REGEX MATCHALL "siftcat: [^\n]*" lines "${errors}")
  list(LENGTH lines count)
  list(LENGTH ARGN wanted)
  if(NOT count EQUAL wanted)
    message(FATAL_ERROR "expected ${wanted} message lines, got ${count}:\n${errors}")
  endif()
  foreach(name ${ARGN})
    list(POP_FRONT lines line)
    string(FIND "${line}" "siftcat: ${name}: " at)
    if(NOT at EQUAL 0)
      message(FATAL_ERROR "message does not name ${name}: ${line}")
    endif()
  endforeach()
endfunction()

if(SCENARIO STREQUAL "converts")
  run(page.html)
  expect_status(0)
  expect_output(CR page.txt)
  expect_messages()

elseif(SCENARIO STREQUAL "line_feeds")
  run(--lf page.html page.html)
  expect_status(0)
  expect_output(LF page.txt page.txt)

elseif(SCENARIO STREQUAL "failures")
  # A missing file, an extension no plug-in serves, and a file the plug-in cannot read (a
  # folder: natively its ReadProc fails, on Windows it does not open): each gets its message,
  # and the files around them are still converted.
  file(MAKE_DIRECTORY ${WORK}/folder.htm)
  run(--lf missing.html page.html notes.xyz folder.htm page.html)
  expect_status(1)
  expect_output(LF page.txt page.txt)
  expect_messages(missing.html notes.xyz folder.htm)

elseif(SCENARIO STREQUAL "filter_option")
  # --filter takes a plug-in file for every document, whatever its extension.
  file(RELATIVE_PATH plugin ${WORK} ${TAGSIFT})
  run(--lf --filter ${plugin} notes.xyz)
  expect_status(0)
  file(READ ${WORK}/out text)
  if(NOT text STREQUAL "Plain <text> under another name\n")
    message(FATAL_ERROR "unexpected text: [${text}]")
  endif()
  run(--filter no-such-plugin notes.xyz)
  expect_status(2)

elseif(SCENARIO STREQUAL "docsift_raw_copy")
  # Docsift hands back a file it does not recognise unchanged, after seeking back to its start.
  run(plain.wpd)
  expect_status(0)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/out ${DATA}/plain.wpd
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "Docsift did not copy plain.wpd unchanged")
  endif()

else()
  message(FATAL_ERROR "unknown scenario ${SCENARIO}")
endif()
