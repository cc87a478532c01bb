# Every layer is one library made of the sources of its folder under src/.
# Each layer names the lower layers it uses (its DEPENDS list) and links only
# those, and through them what they use. A configure-time check holds every
# file of a layer (its sources, tests, test helpers and benches) to that list:
# a file that includes a header of a higher layer, or of a lower one that the
# list does not name, fails the configuration. So an upward call can neither
# compile in by accident nor link, and the list says what a layer really uses.
set(QUORVELLE_WARNINGS -Wall -Wextra)

# The layers low to high, as pairs of library name and folder; a layer may
# depend only on layers before it. A folder nested in another layer's folder
# is a layer of its own and is left out of the outer one; a file belongs to
# the layer of the longest folder that holds it.
function(quorvelle_declare_layers)
    set(names "")
    set(dirs "")
    set(args ${ARGN})
    list(LENGTH args count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET args ${i} name)
        list(GET args ${j} dir)
        list(APPEND names ${name})
        list(APPEND dirs ${dir})
    endforeach()
    set(QUORVELLE_LAYER_NAMES ${names} CACHE INTERNAL "")
    set(QUORVELLE_LAYER_DIRS ${dirs} CACHE INTERNAL "")
    # Filled in as quorvelle_layer() meets each layer.
    foreach(name ${names})
        unset(QUORVELLE_DEPENDS_${name} CACHE)
        unset(QUORVELLE_REACHED_${name} CACHE)
        unset(QUORVELLE_LINKS_${name} CACHE)
    endforeach()
endfunction()

# The position of the layer that holds `path` (a path relative to src/ or to
# tests/), or -1.
function(quorvelle_layer_of path out)
    set(best -1)
    set(bestLength 0)
    set(index 0)
    foreach(dir ${QUORVELLE_LAYER_DIRS})
        string(LENGTH "${dir}/" length)
        string(SUBSTRING "${path}" 0 ${length} head)
        if(head STREQUAL "${dir}/" AND length GREATER bestLength)
            set(best ${index})
            set(bestLength ${length})
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} ${best} PARENT_SCOPE)
endfunction()

function(quorvelle_layer_index name out)
    list(FIND QUORVELLE_LAYER_NAMES ${name} index)
    set(${out} ${index} PARENT_SCOPE)
endfunction()

# Support headers of the tests (tests/support/<layer folder>/x.h) are
# included by their bare name; this makes the include check find their layer.
function(quorvelle_index_support_headers root)
    file(GLOB_RECURSE headers "${root}/*.h")
    set(names "")
    set(layers "")
    foreach(header ${headers})
        file(RELATIVE_PATH relative "${root}" "${header}")
        quorvelle_layer_of("${relative}" layer)
        if(layer GREATER_EQUAL 0)
            get_filename_component(name "${header}" NAME)
            list(APPEND names "${name}")
            list(APPEND layers ${layer})
        endif()
    endforeach()
    set(QUORVELLE_SUPPORT_HEADER_NAMES "${names}" PARENT_SCOPE)
    set(QUORVELLE_SUPPORT_HEADER_LAYERS "${layers}" PARENT_SCOPE)
endfunction()

# The position of the layer of a header as a file includes it ("dir/x.h"
# relative to src/, or a test support header by its bare name), or -1.
function(quorvelle_header_layer file header out)
    quorvelle_layer_of("${header}" layer)
    if(layer LESS 0 AND NOT header MATCHES "/")
        get_filename_component(folder "${file}" DIRECTORY)
        list(FIND QUORVELLE_SUPPORT_HEADER_NAMES "${header}" found)
        if(found GREATER_EQUAL 0 AND NOT EXISTS "${folder}/${header}")
            list(GET QUORVELLE_SUPPORT_HEADER_LAYERS ${found} layer)
        endif()
    endif()
    set(${out} ${layer} PARENT_SCOPE)
endfunction()

# Fails the configuration when one of `files`, which belong to the layer at
# `index`, includes a header of a higher layer or of a lower layer that is not
# in the layer's DEPENDS list.
function(quorvelle_check_includes index files)
    list(GET QUORVELLE_LAYER_NAMES ${index} own)
    set(allowed ${QUORVELLE_DEPENDS_${own}})
    foreach(file ${files})
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
            quorvelle_header_layer("${file}" "${header}" target)
            if(target LESS 0 OR target EQUAL index)
                continue()
            endif()
            list(GET QUORVELLE_LAYER_NAMES ${target} other)
            file(RELATIVE_PATH shown "${CMAKE_SOURCE_DIR}" "${file}")
            if(target GREATER index)
                message(FATAL_ERROR "${shown} (layer ${own}) includes ${header} of the higher layer ${other}")
            endif()
            if(NOT other IN_LIST allowed)
                message(FATAL_ERROR "${shown} (layer ${own}) includes ${header} of the layer ${other}, "
                                    "which is not in the DEPENDS list of ${own}")
            endif()
        endforeach()
    endforeach()
endfunction()

# The files of `root`/`dir` (recursive) that belong to that folder's own layer.
function(quorvelle_layer_files root dir out)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
        "${root}/${dir}/*.cpp" "${root}/${dir}/*.h" "${root}/${dir}/*.qrc")
    quorvelle_layer_of("${dir}/" own)
    set(kept "")
    foreach(file ${files})
        file(RELATIVE_PATH relative "${root}" "${file}")
        quorvelle_layer_of("${relative}" layer)
        if(layer EQUAL own)
            list(APPEND kept "${file}")
        endif()
    endforeach()
    set(${out} ${kept} PARENT_SCOPE)
endfunction()

# quorvelle_layer(name dir [QT modules...] [EXTRA libraries...] [DEPENDS layers...])
# DEPENDS names the lower layers whose headers the layer's files include; the
# layer links them, and through them the layers they depend on.
function(quorvelle_layer name dir)
    cmake_parse_arguments(L "" "" "QT;EXTRA;DEPENDS" ${ARGN})
    quorvelle_layer_index(${name} index)
    if(index LESS 0)
        message(FATAL_ERROR "Layer ${name} is not declared")
    endif()
    # What a user of a layer links: the layer's library, or for a layer
    # without sources what it links itself. And every layer it reaches.
    set(links "")
    set(reached "")
    foreach(lower ${L_DEPENDS})
        quorvelle_layer_index(${lower} lowerIndex)
        if(lowerIndex LESS 0 OR NOT lowerIndex LESS index)
            message(FATAL_ERROR "Layer ${name} depends on ${lower}, which is not a layer below it")
        endif()
        if(NOT DEFINED QUORVELLE_REACHED_${lower})
            message(FATAL_ERROR "Layer ${name} depends on ${lower}, which is declared later in the build")
        endif()
        list(APPEND links ${QUORVELLE_LINKS_${lower}})
        list(APPEND reached ${lower} ${QUORVELLE_REACHED_${lower}})
    endforeach()
    list(REMOVE_DUPLICATES links)
    list(REMOVE_DUPLICATES reached)
    set(QUORVELLE_DEPENDS_${name} "${L_DEPENDS}" CACHE INTERNAL "")
    set(QUORVELLE_REACHED_${name} "${reached}" CACHE INTERNAL "")
    set(QUORVELLE_LINKS_${name} "${links}" CACHE INTERNAL "")

    quorvelle_layer_files("${CMAKE_SOURCE_DIR}/src" "${dir}" sources)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    quorvelle_check_includes(${index} "${sources}")
    set(cpp ${sources})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(NOT cpp)
        return()
    endif()
    if(QUORVELLE_SHARED_LAYERS)
        add_library(${name} SHARED ${sources})
    else()
        add_library(${name} STATIC ${sources})
    endif()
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
    if(links)
        target_link_libraries(${name} PUBLIC ${links})
    endif()
    set(QUORVELLE_LINKS_${name} ${name} CACHE INTERNAL "")
endfunction()

# The highest built layer at or below position `index` (empty when none).
function(quorvelle_built_layer_at index out)
    set(result "")
    set(i 0)
    foreach(name ${QUORVELLE_LAYER_NAMES})
        if(i GREATER index)
            break()
        endif()
        if(TARGET ${name})
            set(result ${name})
        endif()
        math(EXPR i "${i} + 1")
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links an executable against one layer and, through it, those below.
function(quorvelle_link_layer target layer)
    target_link_libraries(${target} PRIVATE ${layer})
    if(QUORVELLE_LEAN_EXECUTABLES)
        # Each of the many test and bench programs links every layer below it
        # statically; their own copy of the debug information would take
        # gigabytes of build folder.
        target_link_options(${target} PRIVATE -Wl,--strip-debug)
    endif()
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src")
    target_compile_options(${target} PRIVATE ${QUORVELLE_WARNINGS})
    quorvelle_layer_index(${layer} index)
    quorvelle_install_function(${index} function header)
    target_compile_definitions(${target} PRIVATE
        QUORVELLE_LAYER_INSTALL=${function}
        QUORVELLE_LAYER_INSTALL_HEADER="${header}")
endfunction()

# Every layer offers one install function, named after its library
# (qv_nodeset: installNodesetLayer in formats/nodeset/nodesetlayer.h); it
# installs the layers below it first.
function(quorvelle_install_function index outFunction outHeader)
    list(GET QUORVELLE_LAYER_NAMES ${index} name)
    list(GET QUORVELLE_LAYER_DIRS ${index} dir)
    string(REGEX REPLACE "^qv_" "" base "${name}")
    string(SUBSTRING "${base}" 0 1 first)
    string(TOUPPER "${first}" first)
    string(SUBSTRING "${base}" 1 -1 rest)
    set(${outFunction} "install${first}${rest}Layer" PARENT_SCOPE)
    set(${outHeader} "${dir}/${base}layer.h" PARENT_SCOPE)
endfunction()
