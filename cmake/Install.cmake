# The installed layout (cmake --install BUILD --prefix PREFIX) and the Debian package (cpack -G DEB
# in the build folder):
#
#   PREFIX/bin/qvdict, PREFIX/bin/qvdict-search
#   PREFIX/share/qvdict/           edict.qvd, edict-full.qvd and its index, ag.dll, picmain.dll,
#                                  res/, help/
#   PREFIX/share/applications/qvdict.desktop
#   PREFIX/share/icons/hicolor/NxN/apps/qvdict.png
#   PREFIX/share/man/man1/qvdict.1, qvdict-search.1
#
# The programs find their files from where they run: a folder QVDICT_FILES_FROM_BIN away from the
# executable's (../share/qvdict) when it exists, otherwise the executable's own folder (the
# portable folder build/install/).
include(GNUInstallDirs)

set(QVDICT_FILES_DESTINATION ${CMAKE_INSTALL_DATADIR}/qvdict)
file(RELATIVE_PATH QVDICT_FILES_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${QVDICT_FILES_DESTINATION})
set_source_files_properties(platform/system/modules.cpp TARGET_DIRECTORY qv_platform_system
  PROPERTIES COMPILE_DEFINITIONS "QVDICT_FILES_FROM_BIN=\"${QVDICT_FILES_FROM_BIN}\"")
set_source_files_properties(tools/qvdict_search.cpp TARGET_DIRECTORY qvdict-search
  PROPERTIES COMPILE_DEFINITIONS
  "QVDICT_FILES_FROM_BIN=\"${QVDICT_FILES_FROM_BIN}\";QVDICT_VERSION=\"${PROJECT_VERSION}\"")
set_source_files_properties(platform/device/startup.cpp TARGET_DIRECTORY qv_platform_device
  PROPERTIES COMPILE_DEFINITIONS "QVDICT_VERSION=\"${PROJECT_VERSION}\"")

install(TARGETS qvdict qvdict-search RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The index is checked against its dictionary's size and time, which installing keeps.
install(FILES ${QVDICT_DICTIONARY} ${QVDICT_FULL_DICTIONARY} ${QVDICT_FULL_DICTIONARY}.index
  ${QVDICT_INSTALL_DIR}/ag.dll ${QVDICT_INSTALL_DIR}/picmain.dll
  DESTINATION ${QVDICT_FILES_DESTINATION})
install(DIRECTORY ${QVDICT_INSTALL_DIR}/res ${QVDICT_INSTALL_DIR}/help
  DESTINATION ${QVDICT_FILES_DESTINATION})
install(FILES packaging/qvdict.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS QVDICT_ICON_SIZES)
  install(FILES ${QVDICT_ICON_DIR}/${size}x${size}/qvdict.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/packaging/qvdict.1 ${PROJECT_BINARY_DIR}/packaging/qvdict-search.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cmake --install` never builds; neither do `make install` and the package (cpack runs the
# preinstall step, which would otherwise build everything, tests and benchmarks too): build first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The Debian package: the same layout under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qvdict)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese-English pocket dictionary")
set(CPACK_PACKAGE_DESCRIPTION
  "Type English, kana, kanji or romaji and get the right word first: every word of EDICT (or\
 its 19974 common words, as the handheld had them) in a small window, with the readings in kana\
 or romaji. qvdict-search gives the same search on the command line.")
set(CPACK_PACKAGE_CONTACT "qvdict developers <qvdict@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)  # the programs without their debugging information
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, xdg-utils")
include(CPack)
