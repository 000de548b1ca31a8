# The Windows build's resources and its installer (scripts/windows.sh): the icon and version of
# each program, the files the programs open beside themselves, and
# "cmake --build build-windows --target windows-installer", which makes
# TevrakXVeltro-<version>-setup.exe from stripped copies of the programs.

set(VELTRO_WINDOWS_DIR ${PROJECT_BINARY_DIR}/packaging/windows)
set(VELTRO_ICON ${VELTRO_WINDOWS_DIR}/tevrak-x-veltro.ico)
find_program(VELTRO_CONVERT convert REQUIRED)
file(MAKE_DIRECTORY ${VELTRO_WINDOWS_DIR})
if(NOT EXISTS ${VELTRO_ICON})
    execute_process(COMMAND ${VELTRO_CONVERT} ${PROJECT_SOURCE_DIR}/resources/images/icon.png
                            -define icon:auto-resize=256,64,48,32,16 ${VELTRO_ICON}
                    COMMAND_ERROR_IS_FATAL ANY)
endif()

# veltro_windows_resource(TARGET DESCRIPTION): the icon and a version resource for TARGET.
function(veltro_windows_resource target description)
    set(VELTRO_RC_NAME ${target})
    set(VELTRO_RC_DESCRIPTION ${description})
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${VELTRO_WINDOWS_DIR}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${VELTRO_WINDOWS_DIR}/${target}.rc)
    set_source_files_properties(${VELTRO_WINDOWS_DIR}/${target}.rc PROPERTIES OBJECT_DEPENDS ${VELTRO_ICON})
endfunction()
veltro_windows_resource(tevrak-x-veltro "Tevrak X Veltro")
veltro_windows_resource(veltro-cli "Tevrak X Veltro command-line tool")

# What the programs open beside themselves: libcurl, the certificate authorities libcurl
# checks servers against (Debian's bundle), and the editor's fonts.
find_file(VELTRO_CURL_DLL libcurl.dll PATHS ${VELTRO_WINDOWS_PREFIX}/bin NO_DEFAULT_PATH REQUIRED)
# Shipped under the first name the programs ask for, so that the copy beside them is the one
# Windows finds first, before any other program's libcurl on the path.
set(curl_dll libcurl-4.dll)
set(VELTRO_CA_BUNDLE /etc/ssl/certs/ca-certificates.crt CACHE FILEPATH "the certificate authorities shipped")
set(VELTRO_FONTS_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "where DejaVu Sans is found to ship")
set(VELTRO_FONTS_LICENCE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH "DejaVu's licence")

# The same files beside the programs in the build, so that they run from it as installed.
set(veltro_beside)
foreach(dir app cli)
    set(to ${PROJECT_BINARY_DIR}/${dir})
    add_custom_command(OUTPUT ${to}/${curl_dll} ${to}/curl-ca-bundle.crt
                       COMMAND ${CMAKE_COMMAND} -E copy ${VELTRO_CURL_DLL} ${to}/${curl_dll}
                       COMMAND ${CMAKE_COMMAND} -E copy ${VELTRO_CA_BUNDLE} ${to}/curl-ca-bundle.crt
                       DEPENDS ${VELTRO_CURL_DLL} ${VELTRO_CA_BUNDLE})
    list(APPEND veltro_beside ${to}/${curl_dll} ${to}/curl-ca-bundle.crt)
endforeach()
set(veltro_fonts DejaVuSans.ttf DejaVuSans-Bold.ttf)
foreach(font ${veltro_fonts})
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/app/fonts/${font}
                       COMMAND ${CMAKE_COMMAND} -E copy ${VELTRO_FONTS_DIR}/${font} ${PROJECT_BINARY_DIR}/app/fonts/${font}
                       DEPENDS ${VELTRO_FONTS_DIR}/${font})
    list(APPEND veltro_beside ${PROJECT_BINARY_DIR}/app/fonts/${font})
endforeach()
add_custom_target(veltro_windows_beside ALL DEPENDS ${veltro_beside})
add_dependencies(tevrak-x-veltro veltro_windows_beside)
add_dependencies(veltro-cli veltro_windows_beside)

# The installer, from a folder holding what it installs, the programs stripped.
find_program(VELTRO_MAKENSIS makensis REQUIRED)
set(stage ${VELTRO_WINDOWS_DIR}/stage)
set(VELTRO_INSTALLER ${PROJECT_BINARY_DIR}/TevrakXVeltro-${PROJECT_VERSION}-setup.exe)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi.in ${stage}/installer.nsi @ONLY)
set(strip ${CMAKE_STRIP} --strip-unneeded)
add_custom_command(
    OUTPUT ${VELTRO_INSTALLER}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/fonts
    COMMAND ${strip} -o ${stage}/tevrak-x-veltro.exe $<TARGET_FILE:tevrak-x-veltro>
    COMMAND ${strip} -o ${stage}/veltro-cli.exe $<TARGET_FILE:veltro-cli>
    COMMAND ${strip} -o ${stage}/${curl_dll} ${VELTRO_CURL_DLL}
    COMMAND ${CMAKE_COMMAND} -E copy ${VELTRO_CA_BUNDLE} ${stage}/curl-ca-bundle.crt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${VELTRO_FONTS_DIR}/DejaVuSans.ttf ${VELTRO_FONTS_DIR}/DejaVuSans-Bold.ttf
            ${stage}/fonts/
    COMMAND ${CMAKE_COMMAND} -E copy ${VELTRO_FONTS_LICENCE} ${stage}/fonts/LICENSE.txt
    COMMAND ${VELTRO_MAKENSIS} -V2 -NOCD ${stage}/installer.nsi
    WORKING_DIRECTORY ${stage}
    DEPENDS tevrak-x-veltro veltro-cli ${stage}/installer.nsi ${VELTRO_CURL_DLL} ${VELTRO_CA_BUNDLE} ${VELTRO_ICON}
            ${PROJECT_SOURCE_DIR}/LICENSE
    VERBATIM)
add_custom_target(windows-installer DEPENDS ${VELTRO_INSTALLER})
