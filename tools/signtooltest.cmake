# Signs a file with the tool and checks the signature with the openssl program.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/a.vo2" "[% OUTPUTNAME \"a.h\" %]text\n")

execute_process(COMMAND "${SIGN}" RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 2)
    message(FATAL_ERROR "a call without files answered ${result}, not 2")
endif()
execute_process(COMMAND "${SIGN}" "${KEY}" "${WORK}/missing.vo2" RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 1 OR EXISTS "${WORK}/missing.vo2.sig")
    message(FATAL_ERROR "a missing file answered ${result}, not 1")
endif()

execute_process(COMMAND "${SIGN}" "${KEY}" "${WORK}/a.vo2" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "signing answered ${result}")
endif()
execute_process(COMMAND "${OPENSSL}" dgst -sha256 -verify "${PUBLIC_KEY}" -signature "${WORK}/a.vo2.sig" "${WORK}/a.vo2"
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "openssl does not verify the signature: ${output}")
endif()

file(APPEND "${WORK}/a.vo2" "changed")
execute_process(COMMAND "${OPENSSL}" dgst -sha256 -verify "${PUBLIC_KEY}" -signature "${WORK}/a.vo2.sig" "${WORK}/a.vo2"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
    message(FATAL_ERROR "openssl verifies the signature of a changed file")
endif()
