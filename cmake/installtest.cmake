# Installs the build (BUILD) into a fresh prefix (PREFIX) and checks that the
# installed program finds what it reads beside it: the licence texts in
# <prefix>/lic, and "-g" on the installed sample generates its code (exit
# code 1), writing nothing but below the sample's own folder. Run with
# cmake -P.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Installing failed: ${errors}")
endif()

set(missing "")
foreach(file bin/quorvelle bin/models/Opc.Ua.NodeSet2.ua bin/models/Opc.Ua.Machinery.NodeSet2.ua
             bin/templates/cpp-types/cpp-types.vo2set bin/templates/cpp-types/cpp-types.vo2set.sig
             bin/keys/quorvelle.pem bin/examples/sample/sample.vo2pro bin/examples/sample/SampleModel.ua
             lic/qt6-base.copyright lic/libxml2.copyright lic/openssl.copyright lic/common-licenses/Apache-2.0)
    if(NOT EXISTS "${PREFIX}/${file}")
        list(APPEND missing "${file}")
    endif()
endforeach()
if(NOT IS_DIRECTORY "${PREFIX}/bin/examples/sample/generated")
    list(APPEND missing "bin/examples/sample/generated/")
endif()
if(missing)
    message(FATAL_ERROR "Not installed: ${missing}")
endif()

# Every file of the prefix with its size and time.
function(snapshot out)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
    set(entries "")
    foreach(file ${files})
        file(SIZE "${PREFIX}/${file}" size)
        file(TIMESTAMP "${PREFIX}/${file}" time "%s")
        list(APPEND entries "${file}|${size}|${time}")
    endforeach()
    set(${out} "${entries}" PARENT_SCOPE)
endfunction()

snapshot(before)
# The times are seconds: a file written in the second of the snapshot would
# keep its time.
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1)
execute_process(COMMAND "${PREFIX}/bin/quorvelle" -g "${PREFIX}/bin/examples/sample/sample.vo2pro"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 1)
    message(FATAL_ERROR "The installed program's -g on the installed sample answered ${result}:\n${output}${errors}")
endif()
file(GLOB generated "${PREFIX}/bin/examples/sample/generated/*")
if(NOT generated)
    message(FATAL_ERROR "The installed sample's output folder is empty after -g")
endif()

snapshot(after)
set(changed ${after})
list(REMOVE_ITEM changed ${before})
set(removed ${before})
list(REMOVE_ITEM removed ${after})
set(outside "")
foreach(entry ${changed} ${removed})
    if(NOT entry MATCHES "^bin/examples/sample/")
        list(APPEND outside "${entry}")
    endif()
endforeach()
if(outside)
    message(FATAL_ERROR "-g on the installed sample changed files outside the sample's folder: ${outside}")
endif()
