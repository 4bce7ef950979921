# The binaries that ship must run on Windows XP SP3 (32-bit) and Windows XP x64 / Server 2003
# (64-bit) and later. slatefeed_shipped(target...) makes a target one of them:
# - _WIN32_WINNT and WINVER at the oldest Windows, so a call of a newer function does not compile
#   (PUBLIC: whatever links the objects sees the same declarations and record layouts);
# - compiled and linked by the mingw-w64 driver of the win32 thread model, whose runtime needs
#   nothing newer than XP (the posix model's winpthreads imports GetTickCount64, a Vista function).
#   Tests and host programs keep the posix driver the tree is configured with: GoogleTest and the
#   tests' watcher threads need std::thread and std::mutex, which the win32 model lacks;
# - a PE header that asks for that Windows version, OS and subsystem alike.
# The toolchain file names the drivers in SLATEFEED_PRODUCT_C_COMPILER and
# SLATEFEED_PRODUCT_CXX_COMPILER; without them (native builds) the function does nothing.

if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(SLATEFEED_WINDOWS_FLOOR 0x0502)  # Windows XP x64 Edition / Server 2003
  set(SLATEFEED_PE_FLOOR 5,2)
else()
  set(SLATEFEED_WINDOWS_FLOOR 0x0501)  # Windows XP
  set(SLATEFEED_PE_FLOOR 5,1)
endif()

if(WIN32 AND SLATEFEED_PRODUCT_CXX_COMPILER)
  foreach(lang C CXX)
    find_program(SLATEFEED_PRODUCT_${lang}_DRIVER ${SLATEFEED_PRODUCT_${lang}_COMPILER})
    if(NOT SLATEFEED_PRODUCT_${lang}_DRIVER)
      message(FATAL_ERROR "${SLATEFEED_PRODUCT_${lang}_COMPILER} not found; run tools/install-deps")
    endif()
  endforeach()
endif()

function(slatefeed_shipped)
  if(NOT WIN32)
    return()
  endif()
  string(REPLACE "," ";" pe_version ${SLATEFEED_PE_FLOOR})
  list(GET pe_version 0 major)
  list(GET pe_version 1 minor)
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    target_compile_definitions(${target} PUBLIC _WIN32_WINNT=${SLATEFEED_WINDOWS_FLOOR}
                                                WINVER=${SLATEFEED_WINDOWS_FLOOR})
    if(SLATEFEED_PRODUCT_CXX_DRIVER)
      set(launcher ${CMAKE_SOURCE_DIR}/cmake/product-compiler)
      set_target_properties(${target} PROPERTIES
        C_COMPILER_LAUNCHER "${launcher};${SLATEFEED_PRODUCT_C_DRIVER}"
        CXX_COMPILER_LAUNCHER "${launcher};${SLATEFEED_PRODUCT_CXX_DRIVER}")
      if(type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
        set_target_properties(${target} PROPERTIES
          C_LINKER_LAUNCHER "${launcher};${SLATEFEED_PRODUCT_C_DRIVER}"
          CXX_LINKER_LAUNCHER "${launcher};${SLATEFEED_PRODUCT_CXX_DRIVER}")
      endif()
    endif()
    if(type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      target_link_options(${target} PRIVATE
        -Wl,--major-os-version,${major},--minor-os-version,${minor}
        -Wl,--major-subsystem-version,${major},--minor-subsystem-version,${minor})
    endif()
  endforeach()
endfunction()
