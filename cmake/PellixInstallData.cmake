# Files installed with the pellix program besides its binary: the help pages
# (found by the program in share/pellix/help beside its bin directory), its
# manual page, the desktop entry, the AppStream metainfo and the icon.
install(FILES
    ${PROJECT_SOURCE_DIR}/help/index.htm
    ${PROJECT_SOURCE_DIR}/help/using_help.htm
    ${PROJECT_SOURCE_DIR}/help/opening.htm
    ${PROJECT_SOURCE_DIR}/help/navigating.htm
    ${PROJECT_SOURCE_DIR}/help/menus.htm
    ${PROJECT_SOURCE_DIR}/help/settings.htm
  DESTINATION ${CMAKE_INSTALL_DATADIR}/pellix/help)
pellix_install_gzipped(${PROJECT_SOURCE_DIR}/docs/man/pellix.1 ${CMAKE_INSTALL_MANDIR}/man1)
# The entry's MimeType lists text/html and XHTML: once the desktop's MIME
# cache knows the entry, a file manager offers Pellix for .htm files.
install(FILES ${PROJECT_SOURCE_DIR}/desktop/pellix.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/io.github.pellix.Pellix.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/pellix.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Installed straight onto a machine (no DESTDIR, not a package being staged),
# the desktop's MIME cache and icon cache are brought up to date, so the
# association works at once; a Debian package does the same through the
# triggers of desktop-file-utils and the icon theme.
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "" AND NOT CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
    find_program(PELLIX_UPDATE_DESKTOP_DATABASE update-desktop-database)
    if(PELLIX_UPDATE_DESKTOP_DATABASE)
      execute_process(COMMAND ${PELLIX_UPDATE_DESKTOP_DATABASE} -q "${CMAKE_INSTALL_PREFIX}/share/applications")
    endif()
    find_program(PELLIX_GTK_UPDATE_ICON_CACHE gtk-update-icon-cache)
    if(PELLIX_GTK_UPDATE_ICON_CACHE AND EXISTS "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/index.theme")
      execute_process(COMMAND ${PELLIX_GTK_UPDATE_ICON_CACHE} -q -t "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor")
    endif()
  endif()
]])
