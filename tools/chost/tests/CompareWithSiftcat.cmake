# Runs chost and siftcat on one document with one plug-in and compares their texts, which must be
# equal and not empty. The demo's samples serve as documents: samples/welcome.html, and the letter
# samples/make-letter-wpd.py writes. Paths are relative to the work folder, for native and Wine.
#   -DCHOST= -DSIFTCAT= -DEMULATOR= -DPLUGIN= -DDOCUMENT= -DSOURCE= -DWORK=

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(DOCUMENT STREQUAL "letter.wpd")
  execute_process(COMMAND python3 ${SOURCE}/samples/make-letter-wpd.py ${WORK}/letter.wpd
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot write the sample letter")
  endif()
else()
  file(COPY ${SOURCE}/samples/${DOCUMENT} DESTINATION ${WORK})
endif()
file(RELATIVE_PATH plugin ${WORK} ${PLUGIN})

execute_process(COMMAND ${EMULATOR} ${CHOST} ${plugin} ${DOCUMENT}
                WORKING_DIRECTORY ${WORK} OUTPUT_FILE ${WORK}/chost.txt
                ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "chost exited with ${status}:\n${errors}")
endif()
execute_process(COMMAND ${EMULATOR} ${SIFTCAT} --raw --filter ${plugin} ${DOCUMENT}
                WORKING_DIRECTORY ${WORK} OUTPUT_FILE ${WORK}/siftcat.txt
                ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "siftcat exited with ${status}:\n${errors}")
endif()

file(SIZE ${WORK}/chost.txt size)
if(size EQUAL 0)
  message(FATAL_ERROR "chost wrote no text")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/chost.txt ${WORK}/siftcat.txt
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "chost and siftcat give different texts (${WORK})")
endif()
