# Documents installed with every build: the manual pages of pellix-tool and
# librastron, and the copyright and changelog in share/doc/pellix. Manual
# pages and the changelog are installed gzipped (-9, no name or time stamp,
# so that two builds give the same bytes), as Debian keeps them.

find_program(PELLIX_GZIP gzip REQUIRED)

# pellix_install_gzipped(SOURCE DESTINATION [RENAME NAME]): gzips SOURCE into
# the build tree when it changes and installs SOURCE.gz (or NAME.gz) into
# DESTINATION.
function(pellix_install_gzipped source destination)
  cmake_parse_arguments(G "" "RENAME" "" ${ARGN})
  get_filename_component(name ${source} NAME)
  if(G_RENAME)
    set(name ${G_RENAME})
  endif()
  string(MD5 key "${destination}/${name}")
  set(output ${PROJECT_BINARY_DIR}/gzipped/${key}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/gzipped/${key}
    COMMAND ${PELLIX_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY PELLIX_GZIPPED_FILES ${output})
  install(FILES ${output} DESTINATION ${destination})
endfunction()

set(PELLIX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pellix)
pellix_install_gzipped(${PROJECT_SOURCE_DIR}/docs/man/pellix-tool.1 ${CMAKE_INSTALL_MANDIR}/man1)
pellix_install_gzipped(${PROJECT_SOURCE_DIR}/docs/man/rastron.3 ${CMAKE_INSTALL_MANDIR}/man3)
pellix_install_gzipped(${PROJECT_SOURCE_DIR}/cmake/debian/changelog ${PELLIX_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${PELLIX_DOC_DIR})
