# `make install` (cmake --install): siftcat, the two plug-ins, the interface header, the man page
# and slatefeed-filters.pc, under the prefix (default /usr/local), staged below DESTDIR when set.
# Native builds only; the plug-ins go to PREFIX/lib, where siftcat (in PREFIX/bin) finds them.
if(WIN32 OR SLATEFEED_FUZZ)
  return()
endif()

install(TARGETS siftcat RUNTIME DESTINATION bin)
install(TARGETS tagsift docsift LIBRARY DESTINATION lib)
install(FILES ${CMAKE_SOURCE_DIR}/filters/common/FilteredStream.h DESTINATION include/slatefeed)
install(FILES ${CMAKE_SOURCE_DIR}/tools/siftcat/siftcat.1 DESTINATION share/man/man1)

# The .pc file finds its prefix from its own place, so it stays right below any DESTDIR.
configure_file(${CMAKE_CURRENT_LIST_DIR}/slatefeed-filters.pc.in
               ${CMAKE_BINARY_DIR}/slatefeed-filters.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/slatefeed-filters.pc DESTINATION lib/pkgconfig)

# The installed tree, staged in the build tree: every file in its place, siftcat converting with
# the installed plug-ins, and pkg-config's answers.
find_program(SLATEFEED_PKG_CONFIG pkg-config)
add_test(NAME make_install
         COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR}
                 -DSTAGE=${CMAKE_BINARY_DIR}/install-stage "-DPKG_CONFIG=${SLATEFEED_PKG_CONFIG}"
                 -P ${CMAKE_CURRENT_LIST_DIR}/CheckInstall.cmake)
