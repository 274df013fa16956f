# Installs the build into a fresh prefix and checks that the program arrives with what a desktop
# needs to list and help it: its help page beside it, the desktop entry naming it, the icons.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty dir to use> -P install_check.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(path
        bin/projkit
        bin/projkit.html
        bin/projkit-cli
        share/applications/projkit.desktop
        share/icons/hicolor/16x16/apps/projkit.png
        share/icons/hicolor/32x32/apps/projkit.png)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/projkit.desktop entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=projkit" "Icon=projkit")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "the desktop entry lacks ${line}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
