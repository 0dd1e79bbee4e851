# The Debian package: `cpack -G DEB` in the build tree (scripts/package runs
# it) makes pellix_VERSION_ARCH.deb of everything `cmake --install` puts in
# place, under /usr: the programs, librastron with its header, pkg-config
# file and CMake package, the help pages, the manual pages, the desktop
# entry, the metainfo, the icon, the copyright and the changelog.

# The gzipped manual pages and changelog are made by every build.
get_property(pellix_gzipped GLOBAL PROPERTY PELLIX_GZIPPED_FILES)
add_custom_target(pellix_gzipped_docs ALL DEPENDS ${pellix_gzipped})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pellix developers")
set(CPACK_PACKAGE_CONTACT "Pellix developers <maintainers@users.noreply.c-seed-9e1143e4.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "off-line HTML viewer with a GIF to BMP library")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Binaries go in stripped; the debugging information stays in the build tree.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[Pellix opens HTML pages kept on the local disk and shows each in its own
window, with a configurable font for each of nine text styles, inline GIF and
BMP pictures, real controls for form fields, links between local files,
clickable ismap pictures resolved through NCSA map files, a 32-page history,
a home page and a hot list. It saves pages as HTML or text, prints them and
previews the print.
.
The package also holds pellix-tool, which runs the same code without a
window (pages as text, PNG or PDF, the element list, the layout), and
librastron, which turns a GIF file into a BMP file image in memory, with its
header, pkg-config file and CMake package.]])
# Dependencies from the libraries the binaries link (dpkg-shlibdeps), and a
# shlibs file with the ldconfig trigger for librastron.so.1.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The default media programs and text editor are reached through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
# librastron.so.1 lives in this package, not in one that shlibdeps knows of.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/rastron)
# The library's symbols file, and the ldconfig trigger that brings the
# loader's cache up to date once the package is unpacked.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/cmake/debian/symbols ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
# Directories the package creates get the usual modes, whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
