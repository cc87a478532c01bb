# What the program ships beside its executable in the build folder: the
# standard models in models/ and the sample project in examples/sample/, both
# converted from NodeSet2 XML to binary model files by the program itself.
if(NOT TARGET quorvelle)
    return()
endif()

# Dependency order: each model after those it requires.
set(shipped_models
    Opc.Ua.NodeSet2.xml
    Opc.Ua.Di.NodeSet2.xml
    Opc.Ua.IA.NodeSet2.xml
    Opc.Ua.Machinery.NodeSet2.xml
    Opc.Ua.Robotics.NodeSet2.xml
    Opc.Ua.PackML.NodeSet2.xml
    Opc.Ua.AutoID.NodeSet2.xml
    Opc.Ua.Adi.NodeSet2.xml
    Opc.Ua.Gds.NodeSet2.xml)
set(sample_files sample.vo2pro SampleModel.xml)
# tools/main-job.sh converts them again without a display, in this order.
list(JOIN shipped_models "\n" order)
file(WRITE "${CMAKE_BINARY_DIR}/models/conversion-order" "${order}\n")

set(copied "")
set(converted_inputs "")
set(converted "")
foreach(name ${shipped_models})
    set(target "${CMAKE_BINARY_DIR}/models/${name}")
    add_custom_command(OUTPUT "${target}"
        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/models/${name}" "${target}"
        DEPENDS "${CMAKE_SOURCE_DIR}/models/${name}")
    list(APPEND copied "${target}")
    list(APPEND converted_inputs "${target}")
    string(REGEX REPLACE "\\.xml$" ".ua" ua "${target}")
    list(APPEND converted "${ua}")
endforeach()
foreach(name ${sample_files})
    set(target "${CMAKE_BINARY_DIR}/examples/sample/${name}")
    # Opening the sample rewrites its project file: a copy made once is kept
    # until the source changes.
    add_custom_command(OUTPUT "${target}"
        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/examples/sample/${name}" "${target}"
        DEPENDS "${CMAKE_SOURCE_DIR}/examples/sample/${name}")
    list(APPEND copied "${target}")
endforeach()
set(sample_model "${CMAKE_BINARY_DIR}/examples/sample/SampleModel.xml")
list(APPEND converted_inputs "${sample_model}")
list(APPEND converted "${CMAKE_BINARY_DIR}/examples/sample/SampleModel.ua")

list(JOIN converted_inputs "|" conversion_files)
add_custom_command(OUTPUT ${converted}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quorvelle> "-DFILES=${conversion_files}"
            "-DSETTINGS=${CMAKE_BINARY_DIR}/config/shipped-models"
            -P "${CMAKE_SOURCE_DIR}/cmake/ConvertShippedModels.cmake"
    DEPENDS quorvelle ${copied} "${CMAKE_SOURCE_DIR}/cmake/ConvertShippedModels.cmake"
    COMMENT "Converting the shipped models and the sample model"
    VERBATIM)
add_custom_target(shipped_models ALL DEPENDS ${converted})
