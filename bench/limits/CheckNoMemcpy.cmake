# cmake -DNM=nm "-DOBJECTS=ByteCopy.cpp.o|PassThroughExports.cpp.o" -P CheckNoMemcpy.cmake
# Fails when an object calls memcpy or memmove: the compiler has turned the byte loop into a
# block copy, and the byte-copy limit would measure memcpy instead.
string(REPLACE "|" ";" objects "${OBJECTS}")
foreach(object ${objects})
  execute_process(COMMAND ${NM} --undefined-only ${object} OUTPUT_VARIABLE symbols
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  if(symbols MATCHES "mem(cpy|move)")
    message(FATAL_ERROR "${object} calls a block copy:\n${symbols}")
  endif()
endforeach()
