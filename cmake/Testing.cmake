# GoogleTest from Debian's source package, built with this tree's compiler and flags.
enable_testing()

set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

include(GoogleTest)

# slatefeed_add_gtest(target) registers a GoogleTest program with CTest.
# Natively every test case becomes a CTest test. Under Wine each program is one CTest test:
# starting Wine once per case would cost more than the cases themselves.
function(slatefeed_add_gtest target)
  target_link_libraries(${target} PRIVATE GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
    set_tests_properties(${target} PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30)
  endif()
endfunction()

# slatefeed_test_path(variable path) sets variable to path as the tree's test programs read it:
# under Wine, where the Unix root is drive Z:, with that drive in front.
function(slatefeed_test_path variable path)
  if(WIN32)
    set(${variable} "Z:${path}" PARENT_SCOPE)
  else()
    set(${variable} "${path}" PARENT_SCOPE)
  endif()
endfunction()

# slatefeed_plugin_path(variable target) sets variable to the name by which a test program loads
# the plug-in target: on Windows the DLL's file name, as the DLL lands beside the test programs in
# bin/; natively the shared object's full path.
function(slatefeed_plugin_path variable target)
  if(WIN32)
    set(${variable} "$<TARGET_FILE_NAME:${target}>" PARENT_SCOPE)
  else()
    set(${variable} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
  endif()
endfunction()
