# Files installed with the pellix program besides its binary: the help pages
# (found by the program in share/pellix/help beside its bin directory), the
# desktop entry and its icon.
install(FILES
    ${PROJECT_SOURCE_DIR}/help/index.htm
    ${PROJECT_SOURCE_DIR}/help/using_help.htm
    ${PROJECT_SOURCE_DIR}/help/opening.htm
    ${PROJECT_SOURCE_DIR}/help/navigating.htm
    ${PROJECT_SOURCE_DIR}/help/menus.htm
    ${PROJECT_SOURCE_DIR}/help/settings.htm
  DESTINATION ${CMAKE_INSTALL_DATADIR}/pellix/help)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/pellix.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/pellix.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
