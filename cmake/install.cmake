# The install layout (bin/, share/twinroll/, the desktop entry, icons and man page in the XDG places) and
# the Debian package CPack makes from it (scripts/package).

# The icons are drawn at build time by the game's own renderer.
add_executable(twinroll_icons ${CMAKE_SOURCE_DIR}/packaging/make_icons.cpp)
target_link_libraries(twinroll_icons PRIVATE twinroll_engine)
set(TWINROLL_ICON_SIZES 48 128 256)
set(TWINROLL_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(TWINROLL_ICON_FILES "")
foreach(size ${TWINROLL_ICON_SIZES})
  list(APPEND TWINROLL_ICON_FILES ${TWINROLL_ICON_DIR}/${size}/twinroll.png)
endforeach()
add_custom_command(OUTPUT ${TWINROLL_ICON_FILES}
  COMMAND twinroll_icons ${TWINROLL_ICON_DIR} ${TWINROLL_ICON_SIZES}
  DEPENDS twinroll_icons
  COMMENT "Drawing the game's icons")
add_custom_target(twinroll_icon_files ALL DEPENDS ${TWINROLL_ICON_FILES})

install(TARGETS twinroll RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Test fixtures and level solutions are for developers; the game needs the rest.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/twinroll
  PATTERN fixtures EXCLUDE
  PATTERN solutions EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/twinroll.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${TWINROLL_ICON_SIZES})
  install(FILES ${TWINROLL_ICON_DIR}/${size}/twinroll.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/twinroll.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME twinroll)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Twinroll: a two-ball puzzle platformer")
set(CPACK_PACKAGE_CONTACT "Twinroll developers <twinroll@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries come from dpkg-shlibdeps; the font is read at run time, and libcurl and libnotify are
# opened when first needed, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4, libnotify4")
set(CPACK_STRIP_FILES ON)
include(CPack)
