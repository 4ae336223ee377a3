# `cmake --install`: the programs into bin/, the resources into share/maho/ (where an installed
# program finds them: ../share/maho from its own folder), and the desktop entry, the icon in the
# hicolor theme and the AppStream metainfo where desktops look for them.
include(GNUInstallDirs)

install(TARGETS maho RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET maho-game)
  install(TARGETS maho-game RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(MAHO_BUILD_ASSETS AND DEFINED MAHO_RESOURCES_DIR)
  # The programs look for ../share/maho; another data folder would need MAHO_RESOURCES.
  install(DIRECTORY ${MAHO_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/maho)
  set(desktop_sources ${CMAKE_SOURCE_DIR}/assets/desktop)
  install(FILES ${desktop_sources}/${MAHO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${desktop_sources}/${MAHO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${desktop_sources}/maho.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${MAHO_APP_ID}.svg)
  install(FILES ${MAHO_DESKTOP_DIR}/${MAHO_APP_ID}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()
