# The Windows build's tests, run under Wine by scripts/windows.sh --test: the toolchain's
# emulator runs each test program. Under Wine a process costs about a second, so each gtest
# program is one CTest test that runs all its tests at once; left-out.txt names what is left
# out, and why.

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/left-out.txt veltro_left_out REGEX "^[^# ]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/left-out.txt)
set(veltro_left_out_sources)
set(veltro_left_out_tests)
foreach(line IN LISTS veltro_left_out)
    string(REGEX MATCH "^[^ ]+" name "${line}")
    string(REGEX REPLACE "^[^ ]+ +" "" reason "${line}")
    if(name STREQUAL line OR reason STREQUAL "")
        message(FATAL_ERROR "left-out.txt: no reason given for ${name}")
    endif()
    if(name MATCHES "\\.cpp$")
        list(APPEND veltro_left_out_sources ${name})
    else()
        list(APPEND veltro_left_out_tests ${name})
    endif()
endforeach()
list(JOIN veltro_left_out_tests ":" veltro_left_out_filter)
set(VELTRO_LINUX_CLI "${PROJECT_SOURCE_DIR}/build/cli/veltro-cli"
    CACHE FILEPATH "the Linux build's veltro-cli, whose output the Windows build's is compared with")

# A gtest program as one CTest test; its results are written to results/NAME.xml (a path
# relative to the test's folder, as the Windows program takes no Unix path).
function(veltro_windows_gtests target)
    get_target_property(sources ${target} SOURCES)
    list(REMOVE_ITEM sources ${veltro_left_out_sources})
    set_property(TARGET ${target} PROPERTY SOURCES ${sources})
    target_include_directories(${target} BEFORE PRIVATE ${CMAKE_CURRENT_LIST_DIR}/include)
    target_compile_options(${target} PRIVATE -include ${CMAKE_CURRENT_LIST_DIR}/PosixStandIns.h)
    add_test(NAME ${target} COMMAND ${target} "--gtest_filter=-${veltro_left_out_filter}"
                                   --gtest_output=xml:results/${target}.xml)
    set_tests_properties(${target} PROPERTIES TIMEOUT 900)
endfunction()

# Windows' own kin of what the left-out tests hold: a file held without sharing, read-only.
target_sources(veltro_model_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/HeldFileTests.cpp)
target_sources(veltro_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StartCli.cpp)
veltro_windows_gtests(veltro_model_tests)
veltro_windows_gtests(veltro_tests)
# libcurl beside the test programs, as beside the programs they test.
add_custom_command(TARGET veltro_tests POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELTRO_CURL_DLL}
                                                          ${CMAKE_CURRENT_BINARY_DIR}/libcurl.dll)

# veltro-cli prints on Windows what it prints on Linux.
add_test(NAME cli_output_as_on_linux
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/compare-cli.sh ${VELTRO_LINUX_CLI} $<TARGET_FILE:veltro-cli>)

# The certificate checks hold under Wine: a bad certificate, another host's, an expired one and
# a redirect to http are refused, and a good server is taken, with the test's authority in the
# CA bundle beside the program.
add_test(NAME firmware_server_https
         COMMAND ${CMAKE_COMMAND} -E env VELTRO_CURL_DLL=${VELTRO_CURL_DLL}
                 ${CMAKE_CURRENT_SOURCE_DIR}/upgrader/https/run-https-tests.sh $<TARGET_FILE:veltro_https_tests>
                 --gtest_filter=FirmwareServerTest.aValidServerListsOnlyUsableEntriesForTheProduct:FirmwareServerTest.serversThatFailValidationOrDoNotAnswerAreUnavailable)
set_tests_properties(firmware_server_https PROPERTIES LABELS https TIMEOUT 300)

# The editor in a real window under Wine, and its session under %APPDATA%.
add_test(NAME editor_window_under_wine
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/window-under-wine.sh $<TARGET_FILE:tevrak-x-veltro>
                 ${CMAKE_BINARY_DIR}/screenshots/main-window-under-wine.png)
set_tests_properties(editor_window_under_wine PROPERTIES LABELS window RUN_SERIAL TRUE TIMEOUT 120)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)

# The installer the build made: silent install, the installed veltro-cli, silent uninstall.
add_test(NAME installer_under_wine
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/installer-under-wine.sh
                 ${CMAKE_BINARY_DIR}/TevrakXVeltro-${PROJECT_VERSION}-setup.exe ${PROJECT_VERSION})
set_tests_properties(installer_under_wine PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)
