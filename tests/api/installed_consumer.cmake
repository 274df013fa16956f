# Installs projkit's library component into a fresh temporary prefix, builds consumer.cpp against
# it with find_package(projkit) and again with pkg-config, and checks what both print.
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<consumer folder> -DCXX=<compiler> [-DFLAGS=...] -P ...
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE)
set(prefix ${root}/prefix)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        file(REMOVE_RECURSE ${root})
        message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

set(refusal "latitude south of the equator in zone 18N, a northern band (N..X); south of the ")
string(APPEND refusal "equator the band is one of C..M\n")
string(CONCAT expected
    "500000.00000000 3762156.10308719\n34 -75\n18T\n"
    "500000.00000000 3762155.97759519\n500000.00000000 6237844.02240481\n18TWK8536028236\n"
    "500000.00000000 3762155.97759519\n${refusal}"
    "500000.00000000 3762156.10308719\n${refusal}"
    "refused\n"
    "414604.0588 4428236.1167 EPSG:1175 7\nballpark refused\n")

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component projkit_devel)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${root}/build -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${root}/build)
run(${root}/build/consumer)
if(NOT out STREQUAL expected)
    file(REMOVE_RECURSE ${root})
    message(FATAL_ERROR "find_package consumer printed:\n${out}\nexpected:\n${expected}")
endif()

file(GLOB_RECURSE pc_files ${prefix}/*/projkit.pc)
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
run(pkg-config --cflags --libs projkit-exact projkit-datum)
string(STRIP "${out}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(extra UNIX_COMMAND "${FLAGS}")
run(${CXX} -std=c++20 ${extra} ${SOURCE_DIR}/consumer.cpp ${pc_flags} -o ${root}/pc_consumer)
run(${root}/pc_consumer)
if(NOT out STREQUAL expected)
    file(REMOVE_RECURSE ${root})
    message(FATAL_ERROR "pkg-config consumer printed:\n${out}\nexpected:\n${expected}")
endif()
file(REMOVE_RECURSE ${root})
