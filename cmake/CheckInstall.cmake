# Installs the build into a stage as `make install PREFIX=/usr/local DESTDIR=STAGE` does and
# checks what landed there.
#   -DBUILD= -DSOURCE= -DSTAGE= -DPKG_CONFIG=
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr/local
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(prefix ${STAGE}/usr/local)
foreach(file bin/siftcat lib/libtagsift.so lib/libdocsift.so include/slatefeed/FilteredStream.h
             share/man/man1/siftcat.1 lib/pkgconfig/slatefeed-filters.pc)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "make install did not install ${file}")
  endif()
endforeach()

# The installed siftcat finds the installed plug-ins (lib beside bin), not the build's.
execute_process(COMMAND ${prefix}/bin/siftcat ${SOURCE}/tools/siftcat/tests/accents-utf8.html
                OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT text MATCHES "Café au lait été naïve")
  message(FATAL_ERROR "the installed siftcat does not convert: ${status} ${errors} [${text}]")
endif()

if(PKG_CONFIG)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig
                          ${PKG_CONFIG} --variable=tagsift slatefeed-filters
                  OUTPUT_VARIABLE tagsift OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS "${tagsift}")
    message(FATAL_ERROR "pkg-config names the plug-in '${tagsift}', which is not there")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig
                          ${PKG_CONFIG} --cflags slatefeed-filters
                  OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "^-I" "" include "${cflags}")
  if(NOT EXISTS "${include}/FilteredStream.h")
    message(FATAL_ERROR "pkg-config --cflags gives '${cflags}', without the header")
  endif()
endif()
