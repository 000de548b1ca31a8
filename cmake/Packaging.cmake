# "cpack -G DEB" in the build folder: tevrak-x-veltro_<version>_amd64.deb with the program,
# veltro-cli, the desktop entry, the icon and the files Debian asks of every package.

set(VELTRO_DOC_DIR share/doc/tevrak-x-veltro)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${VELTRO_DOC_DIR})

# Debian wants the changelog and the manual pages compressed, without a time stamp in the
# gzip header.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tevrak-x-veltro.1 ${PROJECT_BINARY_DIR}/packaging/tevrak-x-veltro.1 COPYONLY)
# veltro-cli's page is written from its option table (cli/).
set(VELTRO_COMPRESSED)
foreach(plain ${PROJECT_BINARY_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/packaging/tevrak-x-veltro.1
              ${PROJECT_BINARY_DIR}/cli/docs/veltro-cli.1)
    add_custom_command(OUTPUT ${plain}.gz COMMAND gzip -9nkf ${plain} DEPENDS ${plain})
    list(APPEND VELTRO_COMPRESSED ${plain}.gz)
endforeach()
add_custom_target(veltro_package_files ALL DEPENDS ${VELTRO_COMPRESSED})
add_dependencies(veltro_package_files veltro_cli_docs)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${VELTRO_DOC_DIR})
install(FILES ${PROJECT_BINARY_DIR}/packaging/tevrak-x-veltro.1.gz ${PROJECT_BINARY_DIR}/cli/docs/veltro-cli.1.gz
        DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tevrak-x-veltro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zelvor Audio")
set(CPACK_PACKAGE_CONTACT "Zelvor Audio <support@zelvor-audio.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and firmware upgrader for Tevrak X keyboard controllers")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tevrak X Veltro edits what every control of a Tevrak X USB-MIDI keyboard\n"
    "controller sends in each host mode, saves and loads mapping files and\n"
    "sends the mapping to the controller. It also upgrades the controller's\n"
    "firmware from a file or the maker's server. veltro-cli does the same\n"
    "from a terminal, for scripts and support.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened while running rather than linked, so the shared-library scan cannot see them: libcurl
# at the first download, the font files the windows are drawn with, and the X libraries JUCE
# opens when it connects to the display (checked by cmake/check_package_libraries.sh).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, fonts-dejavu-core, libx11-6, libxext6, libxrandr2, libxinerama1, libxcursor1")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zelvor-audio.com/")
include(CPack)
