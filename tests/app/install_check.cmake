# Installs the build into a fresh prefix and checks the tree a Linux system expects: the programs
# in bin/ and nothing else there, the help page in share/doc/projkit/, the desktop entry, the
# icons, the AppStream metainfo with this version, and the manual pages, whose option list is
# the installed projkit-cli's own --help. Both validators must pass on what was installed.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<dir to use> -DVERSION=<project version>
#         -DAPP_ID=<application id> -DLICENSE=<SPDX licence>
#         [-DDESKTOP_FILE_VALIDATE=<path>] [-DAPPSTREAMCLI=<path>] -P install_check.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(metainfo share/metainfo/${APP_ID}.metainfo.xml)
set(desktop share/applications/${APP_ID}.desktop)
foreach(path
        bin/projkit
        bin/projkit-cli
        share/doc/projkit/projkit.html
        ${desktop}
        share/doc/projkit/LICENSE
        share/icons/hicolor/16x16/apps/projkit.png
        share/icons/hicolor/32x32/apps/projkit.png
        share/icons/hicolor/48x48/apps/projkit.png
        share/icons/hicolor/64x64/apps/projkit.png
        share/icons/hicolor/128x128/apps/projkit.png
        share/icons/hicolor/256x256/apps/projkit.png
        ${metainfo}
        share/man/man1/projkit.1
        share/man/man1/projkit-cli.1)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
# bin/ holds the programs alone: no help page, no settings, no build-tree marker.
file(GLOB in_bin RELATIVE ${PREFIX}/bin ${PREFIX}/bin/*)
list(SORT in_bin)
if(NOT in_bin STREQUAL "projkit;projkit-cli")
    message(FATAL_ERROR "bin/ holds more than the programs: ${in_bin}")
endif()

# The entry starts the window with the files it is given, and offers it for CSV files.
file(STRINGS ${PREFIX}/${desktop} entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=projkit %F" "Icon=projkit"
        "MimeType=text/csv;")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "the desktop entry lacks ${line}")
    endif()
endforeach()
file(READ ${PREFIX}/${metainfo} metainfo_text)
foreach(element "<id>${APP_ID}</id>" "<release version=\"${VERSION}\""
        "<project_license>${LICENSE}</project_license>" "<developer_name>"
        "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
    string(FIND "${metainfo_text}" "${element}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the metainfo lacks ${element}")
    endif()
endforeach()

# The installed programs answer --version without a display, with the project's version.
foreach(program projkit projkit-cli)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                            ${PREFIX}/bin/${program} --version
        OUTPUT_VARIABLE said RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT said STREQUAL "${program} ${VERSION}\n")
        message(FATAL_ERROR "${program} --version said \"${said}\" (status ${status})")
    endif()
endforeach()

# Every option projkit-cli --help names is on its manual page (where '-' is written "\-").
execute_process(COMMAND ${PREFIX}/bin/projkit-cli --help OUTPUT_VARIABLE help)
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${help}")
list(REMOVE_DUPLICATES options)
file(READ ${PREFIX}/share/man/man1/projkit-cli.1 page)
string(REPLACE "\\-" "-" page "${page}")
foreach(option IN LISTS options)
    string(FIND "${page}" "${option}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "projkit-cli(1) lacks ${option}, which --help names")
    endif()
endforeach()
# projkit(1) tells how the window is used, beyond its few options.
file(READ ${PREFIX}/share/man/man1/projkit.1 window_page)
foreach(part "THE WINDOW" "Find UTM Zone" "Convert file" "projkit.ini")
    string(FIND "${window_page}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "projkit(1) lacks ${part}")
    endif()
endforeach()
if(NOT page MATCHES "\\.TH \"?PROJKIT-CLI\"? \"?1\"?")
    message(FATAL_ERROR "projkit-cli(1) has no title line")
endif()

# The desktop's own checkers, on the installed files.
set(skipped)
if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/${desktop}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0 OR NOT out STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate: ${out}")
    endif()
else()
    list(APPEND skipped desktop-file-validate)
endif()
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${PREFIX}/${metainfo}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "appstreamcli validate: ${out}")
    endif()
else()
    list(APPEND skipped appstreamcli)
endif()
file(REMOVE_RECURSE ${PREFIX})
if(skipped)
    # scripts/install-deps installs them (desktop-file-utils, appstream).
    message("SKIPPED: not installed: ${skipped}")
endif()
