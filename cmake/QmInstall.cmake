# Installing the program as a Linux program (cmake --install BUILD --prefix P) and packing
# it as two Debian packages (cpack -G DEB in BUILD): the program and its window program, its
# launcher, icon, AppStream metainfo, the MIME type of results files, the man page, the
# user manual, and the copyright file and changelog that Debian's policy asks of every
# package.
include(GNUInstallDirs)

# The man page and the changelog are installed compressed, as Debian's policy asks; -n
# keeps the time out of the file, so two builds give the same bytes.
set(qm_compressed)
foreach(qm_file quillmere.1 changelog)
  set(qm_gz ${CMAKE_BINARY_DIR}/${qm_file}.gz)
  add_custom_command(OUTPUT ${qm_gz}
                     COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/data/${qm_file} > ${qm_gz}
                     DEPENDS ${CMAKE_SOURCE_DIR}/data/${qm_file} VERBATIM)
  list(APPEND qm_compressed ${qm_gz})
endforeach()
add_custom_target(compressed_data ALL DEPENDS ${qm_compressed})
# Building the program alone (scripts/run) makes them too, so that installing and packing
# after it find every file.
add_dependencies(quillmere compressed_data)

# Two parts, packed as two Debian packages: "cli" (quillmere: the public program, which
# links Qt Core and zlib alone, its man page and the user manual) and "gui" (quillmere-gui:
# the window program, which the public program starts when a run shows a window, its
# launcher, icon, AppStream metainfo and the MIME type of results files). Each package
# has the copyright file and the changelog in its own documentation folder.
set(qm_data ${CMAKE_SOURCE_DIR}/data)
install(TARGETS quillmere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
install(FILES ${CMAKE_BINARY_DIR}/quillmere.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT cli)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/doc/manual/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmere
        COMPONENT cli)
install(FILES ${qm_data}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmere COMPONENT cli)

install(TARGETS quillmere-window RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/quillmere
        COMPONENT gui)
install(FILES ${qm_data}/quillmere.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT gui)
install(FILES ${qm_data}/quillmere.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT gui)
install(FILES ${qm_data}/org.quillmere.quillmere.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT gui)
install(FILES ${qm_data}/quillmere-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME quillmere.xml COMPONENT gui)
install(FILES ${qm_data}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmere-gui COMPONENT gui)
install(FILES ${qm_data}/quillmere-gui.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillmere-gui COMPONENT gui)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "The Quillmere developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli gui)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quillmere developers <developers@quillmere.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CLI_PACKAGE_NAME quillmere)
set(CPACK_DEBIAN_GUI_PACKAGE_NAME quillmere-gui)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_GUI_PACKAGE_SECTION x11)
# Lines of the descriptions stay within the 80 columns Debian's tools show; the first line
# is the summary.
set(CPACK_COMPONENT_CLI_DESCRIPTION
    "disk usage tool that compares results over time
Quillmere walks a directory tree and totals every directory's files and
bytes (rounded up to a cluster size, or the space on disk as du counts it).
This package holds the command-line program for servers and scripts: text,
CSV and JSON listings, results files saved and compared with the disk or
with each other, ncdu exports written and the JSON exports of ncdu and gdu
read. It needs no graphical libraries; the windows are in quillmere-gui.")
set(CPACK_COMPONENT_GUI_DESCRIPTION
    "disk usage viewer that compares results over time (windows)
Quillmere walks a directory tree, totals every directory's files and
bytes and draws the result as a table with tree lines and bars. This
package holds the windows, the printed report, the desktop launcher and
the file type of results files, which then open in Quillmere from the
file manager.")
# The libraries come from what each program links. The window program needs Qt's platform
# plugins, which libqt6gui6 only recommends and without which no window opens, and the
# public program of the same build; its windows and the printed report need a font, which
# no library brings (Arial's metrics, as the program asks).
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "quillmere (= ${PROJECT_VERSION}), qt6-qpa-plugins")
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS fonts-liberation)
include(CPack)
