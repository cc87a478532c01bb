# The unit table of the engineering-units editor is generated at build time
# from the UNECE list kept beside the editor. The generator checks the list's
# shape against the counts below and fails the build on a mismatch.
set(QUORVELLE_UNIT_CSV "${CMAKE_SOURCE_DIR}/src/widgets/values/UNECE_to_OPCUA.csv" CACHE INTERNAL "")
set(QUORVELLE_UNIT_ROWS 1827 CACHE INTERNAL "")
set(QUORVELLE_UNIT_TWO_CHARACTER_CODES 264 CACHE INTERNAL "")
set(QUORVELLE_UNIT_THREE_CHARACTER_CODES 1563 CACHE INTERNAL "")

add_executable(quorvelle_unittable "${CMAKE_CURRENT_LIST_DIR}/generateunittable.cpp")
set(unit_table_source "${CMAKE_BINARY_DIR}/generated/euunittabledata.cpp")
add_custom_command(
    OUTPUT "${unit_table_source}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/generated"
    COMMAND quorvelle_unittable "${QUORVELLE_UNIT_CSV}" "${unit_table_source}" ${QUORVELLE_UNIT_ROWS}
            ${QUORVELLE_UNIT_TWO_CHARACTER_CODES} ${QUORVELLE_UNIT_THREE_CHARACTER_CODES}
    DEPENDS quorvelle_unittable "${QUORVELLE_UNIT_CSV}"
    COMMENT "Generating the unit table from UNECE_to_OPCUA.csv"
    VERBATIM)
target_sources(qv_valueeditors PRIVATE "${unit_table_source}")
