# The README's C example must be the example host's source, verbatim, in one ```c block.
#   -DREADME= -DPROGRAM=
file(READ ${README} readme)
file(READ ${PROGRAM} program)
string(FIND "${readme}" "```c\n${program}```\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md does not show ${PROGRAM} as it is; copy the file into its ```c block")
endif()
