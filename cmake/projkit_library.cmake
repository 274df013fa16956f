# projkit_library(name SOURCES file... [PUBLIC target...] [PRIVATE target...])
# A static library of one folder's sources, whose headers are found from the top of the tree
# ("platform/dialog.h"), linked to what it names.
function(projkit_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC;PRIVATE")
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()
