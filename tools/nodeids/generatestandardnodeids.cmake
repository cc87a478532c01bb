# Writes the header of named standard NodeIds from the base model's published
# NodeIds list (symbolic name, numeric identifier, node class per line).
#   cmake -DCSV=NodeIds.csv -DOUT=standardnodeids.h -P generatestandardnodeids.cmake
if(NOT CSV OR NOT OUT)
    message(FATAL_ERROR "usage: cmake -DCSV=<NodeIds.csv> -DOUT=<header> -P generatestandardnodeids.cmake")
endif()
file(STRINGS "${CSV}" lines)
set(body "")
foreach(line ${lines})
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*),([0-9]+),([A-Za-z]+)$")
        string(APPEND body "constexpr quint32 ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2}; // ${CMAKE_MATCH_3}\n")
    elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "${CSV}: unreadable line \"${line}\"")
    endif()
endforeach()
file(WRITE "${OUT}.tmp" "#pragma once

// The numeric identifiers of the base namespace's nodes, named as the
// published NodeIds list names them. Generated from tools/nodeids/NodeIds.csv
// by tools/nodeids/generatestandardnodeids.cmake; do not edit by hand.

#include <QtGlobal>

namespace StandardNodeIds {
${body}} // namespace StandardNodeIds
")
file(RENAME "${OUT}.tmp" "${OUT}")
if(COMPARE)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${COMPARE}" RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${COMPARE} is not what ${CSV} gives: regenerate it with this script")
    endif()
endif()
