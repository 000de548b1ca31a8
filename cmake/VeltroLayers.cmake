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
    set_property(GLOBAL APPEND PROPERTY VELTRO_LAYER_TARGETS ${target})
    set_target_properties(${target} PROPERTIES VELTRO_LAYER ${folder})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${dir})
    else()
        target_include_directories(${target} PUBLIC ${dir})
        target_link_libraries(${target} PRIVATE veltro_warnings)
    endif()
endfunction()

# The links follow the same table as the includes (cmake/layers.txt): once every layer's
# target is known, each one's link libraries are checked against the layers it may use.
function(veltro_check_layer_links)
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/layers.txt lines)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        if(line MATCHES "^([a-z]+):(.*)$")
            separate_arguments(below UNIX_COMMAND "${CMAKE_MATCH_2}")
            set(allowed_${CMAKE_MATCH_1} ${CMAKE_MATCH_1} ${below})
        endif()
    endforeach()

    get_property(targets GLOBAL PROPERTY VELTRO_LAYER_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(layer ${target} VELTRO_LAYER)
        get_target_property(links ${target} LINK_LIBRARIES)
        foreach(link IN LISTS links)
            if(TARGET ${link})
                get_target_property(used ${link} VELTRO_LAYER)
                if(used AND NOT used IN_LIST allowed_${layer})
                    message(FATAL_ERROR "${target} (layer ${layer}) links ${link} (layer ${used}), "
                                        "which cmake/layers.txt does not allow")
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()
