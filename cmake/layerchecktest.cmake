# Configures a copy of the fixture tree (FIXTURE) once per case, each time with
# one more file that holds one include, and checks that the include check of
# the layers module (MODULE) lets the tree through or refuses it, naming the
# file and the layers. Run with cmake -P; WORK is a scratch folder.

# Case, the file it adds (- for none), the header that file includes, and what
# the configuration must say: "ok" for success, otherwise the error.
set(cases
    "fine" "-" "-" "ok"
    "listed-lower" "src/top/alsomiddle.h" "middle/middlething.h" "ok"
    "unlisted-lower" "src/top/reach.h" "bottom/bottomvalue.h"
    "src/top/reach.h \\(layer fx_top\\) includes bottom/bottomvalue.h of the layer fx_bottom, which is not in the DEPENDS list of fx_top"
    "higher" "src/middle/up.h" "top/topview.h"
    "src/middle/up.h \\(layer fx_middle\\) includes top/topview.h of the higher layer fx_top"
    "test-unlisted" "tests/top/reach.cpp" "bottom/bottomvalue.h"
    "tests/top/reach.cpp \\(layer fx_top\\) includes bottom/bottomvalue.h of the layer fx_bottom, which is not in the DEPENDS list of fx_top"
    "support-unlisted" "tests/top/fixtures.cpp" "bottomfixture.h"
    "tests/top/fixtures.cpp \\(layer fx_top\\) includes bottomfixture.h of the layer fx_bottom, which is not in the DEPENDS list of fx_top"
    "support-higher" "tests/support/middle/up.h" "top/topview.h"
    "tests/support/middle/up.h \\(layer fx_middle\\) includes top/topview.h of the higher layer fx_top"
    "depends-above" "-" "-" "Layer fx_middle depends on fx_top, which is not a layer below it")

list(LENGTH cases count)
math(EXPR last "${count} - 1")
set(failures "")
foreach(i RANGE 0 ${last} 4)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    math(EXPR l "${i} + 3")
    list(GET cases ${i} case)
    list(GET cases ${j} file)
    list(GET cases ${k} header)
    list(GET cases ${l} expected)

    set(tree "${WORK}/${case}")
    file(REMOVE_RECURSE "${tree}")
    file(COPY "${FIXTURE}/" DESTINATION "${tree}")
    if(NOT file STREQUAL "-")
        file(WRITE "${tree}/${file}" "#pragma once\n\n#include \"${header}\"\n")
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${tree}" -B "${tree}/build" -G "${GENERATOR}"
                "-DQUORVELLE_LAYERS_MODULE=${MODULE}" "-DFIXTURE_CASE=${case}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    # The message may be wrapped across lines.
    string(REGEX REPLACE "[ \t\r\n]+" " " errors "${errors}")
    if(expected STREQUAL "ok")
        if(NOT result EQUAL 0)
            list(APPEND failures "${case}: refused: ${errors}")
        endif()
    elseif(result EQUAL 0)
        list(APPEND failures "${case}: configured, but should fail with: ${expected}")
    elseif(NOT errors MATCHES "${expected}")
        list(APPEND failures "${case}: failed with another message: ${errors}")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n" shown)
    message(FATAL_ERROR "${shown}")
endif()
