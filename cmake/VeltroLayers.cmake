# Our warning flags, for every target of ours.
add_library(veltro_warnings INTERFACE)
target_compile_options(veltro_warnings INTERFACE -Wall -Wextra)

# veltro_layer(TARGET FOLDER): the target's headers are reachable as "FOLDER/Header.h" by
# the targets that link it, and by no other. Each layer gets a folder of its own in the
# build holding one link to its sources, so a wrong include does not compile.
function(veltro_layer target folder)
    set(dir ${PROJECT_BINARY_DIR}/layers/${folder})
    if(NOT EXISTS ${dir}/${folder})
        file(MAKE_DIRECTORY ${dir})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${dir})
    else()
        target_include_directories(${target} PUBLIC ${dir})
        target_link_libraries(${target} PRIVATE veltro_warnings)
    endif()
endfunction()
