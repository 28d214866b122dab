# Installing the program as a Linux program (cmake --install BUILD --prefix P) and packing
# it as a Debian package (cpack -G DEB in BUILD): the program and its window program, its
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

# The public program links Qt Core alone; it starts the window program, which is no
# command of its own, when a run shows a window.
install(TARGETS quillmere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quillmere-window RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/quillmere)
set(qm_data ${CMAKE_SOURCE_DIR}/data)
install(FILES ${qm_data}/quillmere.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${qm_data}/quillmere.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${qm_data}/org.quillmere.quillmere.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${qm_data}/quillmere-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME quillmere.xml)
install(FILES ${CMAKE_BINARY_DIR}/quillmere.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/doc/manual/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmere)
install(FILES ${qm_data}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmere)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "The Quillmere developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disk usage viewer that compares results over time")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quillmere developers <developers@quillmere.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Lines of the description stay within the 80 columns Debian's tools show.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillmere walks a directory tree, totals every directory's files and
bytes (rounded up to a cluster size) and draws the result as a table with
tree lines and bars. Results can be saved, compared with the disk or with
each other, and printed; the JSON exports of ncdu and gdu are read as
results too. A batch mode drives it from the command line.")
# The libraries come from what the program links, and Qt's platform plugins, which
# libqt6gui6 only recommends and without which no window opens; its windows and the
# printed report need a font, which no library brings (Arial's metrics, as the program
# asks).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
include(CPack)
