# Each folder that is a layer of the program gets an include root of its own in the build tree,
# holding only a link to that folder. A library names its layer; it sees lower layers only
# through the libraries it links, so an include that runs back up the layers does not compile.
# tests/layers/check_layers.py is the second line: it also checks the folders inside core/.
function(vantrel_layer_includes target layer)
    set(root ${CMAKE_BINARY_DIR}/layers/${layer})
    if(NOT EXISTS ${root}/${layer})
        get_filename_component(parent ${root}/${layer} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
    endif()
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
        target_include_directories(${target} PRIVATE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

# The version, written once in project(), reaches the code as a generated header.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${CMAKE_BINARY_DIR}/generated/vantrel/Version.h
               @ONLY)
add_library(vantrel_version INTERFACE)
target_include_directories(vantrel_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
