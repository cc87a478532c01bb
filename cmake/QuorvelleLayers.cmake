# Every layer is one library made of the sources of its folder. A layer links
# only the layers registered before it, so an upward include fails to link.
set(QUORVELLE_LAYERS "" CACHE INTERNAL "")

set(QUORVELLE_WARNINGS -Wall -Wextra)

function(quorvelle_layer name dir)
    cmake_parse_arguments(L "" "" "QT;EXTRA" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp"
        "${CMAKE_SOURCE_DIR}/src/${dir}/*.h"
        "${CMAKE_SOURCE_DIR}/src/${dir}/*.qrc")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(cpp ${sources})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(NOT cpp)
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_compile_options(${name} PRIVATE ${QUORVELLE_WARNINGS})
    target_compile_definitions(${name} PUBLIC
        QUORVELLE_VERSION_STRING="${PROJECT_VERSION}")
    foreach(module ${L_QT})
        target_link_libraries(${name} PUBLIC Qt6::${module})
    endforeach()
    if(L_EXTRA)
        target_link_libraries(${name} PUBLIC ${L_EXTRA})
    endif()
    foreach(lower ${QUORVELLE_LAYERS})
        target_link_libraries(${name} PUBLIC ${lower})
    endforeach()
    set(QUORVELLE_LAYERS ${QUORVELLE_LAYERS} ${name} CACHE INTERNAL "")
endfunction()

# Links a test or benchmark executable against every layer that exists.
function(quorvelle_link_all target)
    foreach(layer ${QUORVELLE_LAYERS})
        target_link_libraries(${target} PRIVATE ${layer})
    endforeach()
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src")
    target_compile_options(${target} PRIVATE ${QUORVELLE_WARNINGS})
endfunction()
