# cmake -DNM=nm -DLIBRARY=libbytecopy.so -P CheckNoMemcpy.cmake
# Fails when the library imports memcpy or memmove: the compiler has turned the byte loop into a
# block copy, and the byte-copy limit would measure memcpy instead.
execute_process(COMMAND ${NM} -D --undefined-only ${LIBRARY} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
if(symbols MATCHES "mem(cpy|move)")
  message(FATAL_ERROR "${LIBRARY} calls a block copy:\n${symbols}")
endif()
