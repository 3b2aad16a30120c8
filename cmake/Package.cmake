# `cmake --install` and the Debian package (cpack in the build folder).
#
# Under the prefix: the program (bin/quorvex, started as quorvex5 by its
# link), the database tool, their manual pages, the template each user's
# program folder is made from (share/quorvex5/template: the pristine
# database, the print forms, and what the program reads from there and
# never copies: the sample print forms and the manual), the manual and the
# package's notes (share/doc/quorvex5), the menu entry, its icons and the
# AppStream metainfo. The program's own texts are built in;
# Qt's Japanese translation comes from qt6-translations-l10n.

install(TARGETS quorvex qvx_dbinit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The executable keeps its name (its settings files are named after it).
install(CODE "file(CREATE_LINK quorvex \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quorvex5\" SYMBOLIC)")
install(DIRECTORY ${QVX_TEMPLATE_BUILD_DIR}/ DESTINATION ${QVX_TEMPLATE_INSTALL_DIR})
# The template's empty folders (the invoice archive, the filter folders)
# are not installed: the first start makes them in the user's folder.
install(CODE "set(QVX_INSTALLED_TEMPLATE ${QVX_TEMPLATE_INSTALL_DIR})")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/DropEmptyFolders.cmake)

# A manual page for each command installed; quorvex5's is quorvex's.
set(QVX_MAN_DIR ${CMAKE_INSTALL_MANDIR}/man1)
set(QVX_MAN_PAGES)
foreach(page quorvex qvx_dbinit)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/man/${page}.1 > ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}.1)
  list(APPEND QVX_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(package_manpages ALL DEPENDS ${QVX_MAN_PAGES})
install(FILES ${QVX_MAN_PAGES} DESTINATION ${QVX_MAN_DIR})
install(CODE "file(CREATE_LINK quorvex.1.gz \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QVX_MAN_DIR}/quorvex5.1.gz\" SYMBOLIC)")

set(QVX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quorvex5)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/desktop/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/desktop/changelog)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES help/Quorvex5.html desktop/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${QVX_DOC_DIR})

install(FILES desktop/jp.quorvex.Quorvex5.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/jp.quorvex.Quorvex5.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES desktop/quorvex5.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES desktop/icons/${size}/quorvex5.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvex5)
set(CPACK_PACKAGE_VERSION 5.0.0)
set(CPACK_PACKAGE_VENDOR "Quorvex5")
set(CPACK_PACKAGE_CONTACT "Quorvex5 developers <dev@quorvex.jp>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sales administration for a small business")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvex5 keeps the slips, customers and products of a small business,
prints delivery notes, lists and monthly invoices on the office's own
print forms, and keeps each user's data in a folder of their own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries, Qt's X11 platform, input-method and print plugins among
# them, come from the binaries; beside them what the program loads by name:
# the Japanese fonts its forms print in, the icon theme of its main window
# and Qt's Japanese translation. Qt's Wayland plugin serves a Wayland
# session without XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without dpkg-shlibdeps CPack would say a line and build a package whose
# Depends lack Qt, SQLite and CUPS; the check refuses to build it.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageCheck.cmake)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, adwaita-icon-theme, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)
include(CPack)
