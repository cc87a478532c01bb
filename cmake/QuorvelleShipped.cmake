# What the program ships beside its executable (in the build folder's bin/):
# the standard models in models/ and the sample project in examples/sample/,
# both converted from NodeSet2 XML to binary model files by the program
# itself; and the licence texts of the components it is built on in lic/
# beside bin/. `cmake --install` puts the same layout below its prefix.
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
file(WRITE "${QUORVELLE_PROGRAM_FOLDER}/models/conversion-order" "${order}\n")

# A file of the sources copied to the same place below `folder` of the build.
# The copy is made again only when the source changes: opening the sample
# rewrites its project file, and that copy is kept.
set(copied "")
function(quorvelle_copy_to_build relative folder)
    add_custom_command(OUTPUT "${folder}/${relative}"
        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/${relative}" "${folder}/${relative}"
        DEPENDS "${CMAKE_SOURCE_DIR}/${relative}")
    set(copied ${copied} "${folder}/${relative}" PARENT_SCOPE)
endfunction()

set(converted_inputs "")
set(converted "")
foreach(name ${shipped_models})
    quorvelle_copy_to_build("models/${name}" "${QUORVELLE_PROGRAM_FOLDER}")
    list(APPEND converted_inputs "${QUORVELLE_PROGRAM_FOLDER}/models/${name}")
    string(REGEX REPLACE "\\.xml$" ".ua" ua "${QUORVELLE_PROGRAM_FOLDER}/models/${name}")
    list(APPEND converted "${ua}")
endforeach()
foreach(name ${sample_files})
    quorvelle_copy_to_build("examples/sample/${name}" "${QUORVELLE_PROGRAM_FOLDER}")
endforeach()
# The sample's output folder, which its project names.
file(MAKE_DIRECTORY "${QUORVELLE_PROGRAM_FOLDER}/examples/sample/generated")
set(sample_model "${QUORVELLE_PROGRAM_FOLDER}/examples/sample/SampleModel.xml")
list(APPEND converted_inputs "${sample_model}")
list(APPEND converted "${QUORVELLE_PROGRAM_FOLDER}/examples/sample/SampleModel.ua")

list(JOIN converted_inputs "|" conversion_files)
add_custom_command(OUTPUT ${converted}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quorvelle> "-DFILES=${conversion_files}"
            "-DSETTINGS=${CMAKE_BINARY_DIR}/config/shipped-models"
            -P "${CMAKE_SOURCE_DIR}/cmake/ConvertShippedModels.cmake"
    DEPENDS quorvelle ${copied} "${CMAKE_SOURCE_DIR}/cmake/ConvertShippedModels.cmake"
    COMMENT "Converting the shipped models and the sample model"
    VERBATIM)
add_custom_target(shipped_models ALL DEPENDS ${converted})

# The licence texts, in lic/ beside the program's folder.
set(copied "")
file(GLOB_RECURSE license_files CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/lic/*")
get_filename_component(installation_folder "${QUORVELLE_PROGRAM_FOLDER}" DIRECTORY)
foreach(relative ${license_files})
    quorvelle_copy_to_build("${relative}" "${installation_folder}")
endforeach()
add_custom_target(shipped_licenses ALL DEPENDS ${copied})

# The installed program: <prefix>/bin/quorvelle with the folders it reads
# beside it, and <prefix>/lic. The sample's project file and model are the
# sources' (the build's copies change when the sample is opened), with an
# empty output folder.
install(TARGETS quorvelle RUNTIME DESTINATION bin)
if(QUORVELLE_SHARED_LAYERS)
    set(shared_layers "")
    foreach(layer ${QUORVELLE_LAYER_NAMES})
        if(TARGET ${layer})
            list(APPEND shared_layers ${layer})
        endif()
    endforeach()
    install(TARGETS ${shared_layers} LIBRARY DESTINATION lib)
    # Each library finds the layers it links beside itself.
    set_target_properties(${shared_layers} PROPERTIES INSTALL_RPATH "$ORIGIN")
    set_target_properties(quorvelle PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
endif()
foreach(name ${shipped_models})
    string(REGEX REPLACE "\\.xml$" ".ua" ua "${name}")
    install(FILES "${CMAKE_SOURCE_DIR}/models/${name}" "${QUORVELLE_PROGRAM_FOLDER}/models/${ua}"
            DESTINATION bin/models)
endforeach()
install(DIRECTORY "${QUORVELLE_PROGRAM_FOLDER}/templates/cpp-types" DESTINATION bin/templates)
install(FILES "${QUORVELLE_PROGRAM_FOLDER}/keys/quorvelle.pem" DESTINATION bin/keys)
install(FILES "${CMAKE_SOURCE_DIR}/examples/sample/sample.vo2pro" "${CMAKE_SOURCE_DIR}/examples/sample/SampleModel.xml"
              "${QUORVELLE_PROGRAM_FOLDER}/examples/sample/SampleModel.ua"
        DESTINATION bin/examples/sample)
install(DIRECTORY DESTINATION bin/examples/sample/generated)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/lic/" DESTINATION lic)
