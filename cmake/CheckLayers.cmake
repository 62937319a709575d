# Fails, naming the file and the header, when a source of one folder includes
# a header of a folder that is not beneath it in WizardLayers.cmake, or that
# it reaches only through a folder that links it privately.
# Run: cmake -DSOURCE_DIR=<the source tree> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers.cmake needs -DSOURCE_DIR=<the source tree>")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/WizardLayers.cmake)

# The folder that holds each header: HEADER_HOME_<name>.
foreach(layer ${WIZARD_LAYERS})
    file(GLOB headers RELATIVE ${SOURCE_DIR}/${layer} ${SOURCE_DIR}/${layer}/*.h)
    foreach(header ${headers})
        set(HEADER_HOME_${header} ${layer})
    endforeach()
endforeach()

set(violations)
foreach(layer ${WIZARD_LAYERS})
    wizard_layers_beneath(${layer} beneath)
    wizard_layers_beneath(${layer} allowed INCLUDED)
    file(GLOB sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
    foreach(source ${sources})
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
            get_filename_component(name "${header}" NAME)
            set(home "${HEADER_HOME_${name}}")
            if(NOT home OR home STREQUAL layer OR home IN_LIST allowed)
                continue()
            endif()
            file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
            if(home IN_LIST beneath)
                list(APPEND violations
                    "${where} includes \"${header}\" of ${home}/, which ${layer}/ reaches only through a private link")
            else()
                list(APPEND violations "${where} includes \"${header}\" of ${home}/, which is not beneath ${layer}/")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " report)
    message(FATAL_ERROR "Includes that break the order of the layers:\n  ${report}")
endif()
message(STATUS "Every folder includes only headers of its own and of the layers beneath it")
