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

# A file of the sources copied to the same place in the build folder. The
# copy is made again only when the source changes: opening the sample
# rewrites its project file, and that copy is kept.
set(copied "")
function(quorvelle_copy_to_build relative)
    add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${relative}"
        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/${relative}" "${CMAKE_BINARY_DIR}/${relative}"
        DEPENDS "${CMAKE_SOURCE_DIR}/${relative}")
    set(copied ${copied} "${CMAKE_BINARY_DIR}/${relative}" PARENT_SCOPE)
endfunction()

set(converted_inputs "")
set(converted "")
foreach(name ${shipped_models})
    quorvelle_copy_to_build("models/${name}")
    list(APPEND converted_inputs "${CMAKE_BINARY_DIR}/models/${name}")
    string(REGEX REPLACE "\\.xml$" ".ua" ua "${CMAKE_BINARY_DIR}/models/${name}")
    list(APPEND converted "${ua}")
endforeach()
foreach(name ${sample_files})
    quorvelle_copy_to_build("examples/sample/${name}")
endforeach()
# The sample's output folder, which its project names.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/examples/sample/generated")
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
