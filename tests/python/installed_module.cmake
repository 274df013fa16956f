# Installs the Python component into a fresh temporary prefix and imports the package from there
# with Debian's python3: every file of the package arrives in <prefix>/lib/python3.X/site-packages
# (where a venv, ~/.local and any prefix other than /usr and /usr/local keep packages), the
# extension loads, and the version is the project's.
#   cmake -DBUILD_DIR=<build> -DPYTHON=<python3> -DVERSION=<project version> -P ...
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE root OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${root}
                        --component projkit_python
                RESULT_VARIABLE status OUTPUT_QUIET)
if(status EQUAL 0)
    execute_process(COMMAND ${PYTHON} -c
        "import sysconfig; print(sysconfig.get_path('purelib', 'posix_prefix', vars={'base': '${root}'}))"
        OUTPUT_VARIABLE site OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(ENV{PYTHONPATH} ${site})
    execute_process(COMMAND ${PYTHON} -c
        "import projkit, projkit.pandas, projkit.dask, pathlib; \
assert pathlib.Path(projkit.__file__).is_relative_to('${site}'); \
assert (pathlib.Path(projkit.__file__).parent / '__init__.pyi').exists(); \
assert projkit.__version__ == '${VERSION}', projkit.__version__; \
print(projkit.to_utm(34.0, -75.0, zone='18S', exact=False))"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
file(REMOVE_RECURSE ${root})
if(NOT status EQUAL 0 OR NOT out STREQUAL "(500000.0, 3762156.103087191)\n")
    message(FATAL_ERROR "the installed module failed (${status}): ${out}${err}")
endif()
