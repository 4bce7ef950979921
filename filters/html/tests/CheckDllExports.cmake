# Checks a plug-in DLL's export table and version resource with objdump: exactly the four filter
# exports, undecorated, at ordinals 1 to 4, and file version 1.1.0.0. Reads only the file.
#   -DOBJDUMP= -DDLL=

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump cannot read ${DLL}")
endif()

# "[   n] +base[   o] rva Export RVA" gives the ordinals; "[   n] Name" pairs index and name.
string(REGEX MATCHALL "\\+base\\[ *[0-9]+\\]" ordinals "${dump}")
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([^\n]+\n)*)" names "${dump}")
set(names "${CMAKE_MATCH_1}")
list(LENGTH ordinals count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "${DLL} has ${count} exports, expected 4:\n${dump}")
endif()

set(index 0)
foreach(name GetFilterExtensions CreateFilteredStream ReadFilteredStream CloseFilteredStream)
  math(EXPR ordinal "${index} + 1")
  if(NOT names MATCHES "\\[ *${index}\\] ${name}\n")
    message(FATAL_ERROR "${name} is not export ${ordinal} of ${DLL}:\n${names}")
  endif()
  list(GET ordinals ${index} entry)
  if(NOT entry MATCHES "\\[ *${ordinal}\\]")
    message(FATAL_ERROR "export ${index} of ${DLL} has ordinal ${entry}, expected ${ordinal}")
  endif()
  math(EXPR index "${index} + 1")
endforeach()

# VS_FIXEDFILEINFO: the signature 0xFEEF04BD, the structure version, then the file version as
# two 32-bit words, 1.1 and 0.0.
file(READ ${DLL} bytes HEX)
string(FIND "${bytes}" "bd04effe0000010001000100" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${DLL} has no file version 1.1.0.0")
endif()
string(SUBSTRING "${bytes}" ${at} 32 fixed)
if(NOT fixed STREQUAL "bd04effe000001000100010000000000")
  message(FATAL_ERROR "${DLL} file version is not 1.1.0.0: ${fixed}")
endif()
