# The folders of the library and beside it, each with the folders directly
# beneath it, lowest first. A folder may include the headers of the folders
# beneath it (directly or further down) and of none other, except those that
# a folder between them links privately (WIZARD_LAYER_PRIVATE_<folder>): such
# a folder's code is linked into the folders above, its headers are not on
# their include path. The build links each folder's target to those beneath
# it only, and CheckLayers.cmake scans the sources for an include that breaks
# the order.
set(WIZARD_LIBRARY_LAYERS driver format platform support access pages exchange shell)
set(WIZARD_LAYERS ${WIZARD_LIBRARY_LAYERS} bus emulator catalogue host)
set(WIZARD_LAYER_BELOW_driver)
set(WIZARD_LAYER_BELOW_format driver)
set(WIZARD_LAYER_BELOW_platform driver)
set(WIZARD_LAYER_BELOW_support format platform)
set(WIZARD_LAYER_BELOW_access support)
set(WIZARD_LAYER_BELOW_pages access)
set(WIZARD_LAYER_BELOW_exchange access)
set(WIZARD_LAYER_BELOW_shell pages exchange)
set(WIZARD_LAYER_BELOW_emulator driver format)
# The driver interface over D-Bus, both ways: a client that is a driver and an
# adaptor that serves one. Not part of the library; the host links it.
set(WIZARD_LAYER_BELOW_bus driver)
# The settings catalogue builds the dialog's pages offscreen on a virtual
# register to name every setting as the dialog shows it, reads snapshots
# through the exchange layer and lays out the settings sheet. It is the one
# folder above the shell that includes the dialog's headers: it links the
# shell privately, so the host does not see them. Not part of the library;
# the host links it.
set(WIZARD_LAYER_BELOW_catalogue shell exchange emulator)
set(WIZARD_LAYER_PRIVATE_catalogue shell)
# The host shows the dialog through the library's one export, as a driver
# program does; its command-line export and import use the exchange layer,
# its check, diff and describe name the settings through the catalogue, and
# --bus and serve reach a driver on D-Bus.
set(WIZARD_LAYER_BELOW_host catalogue exchange emulator bus)

# Every folder beneath Layer, directly or further down, into OutVar. With
# INCLUDED, only those whose headers Layer may include: what a folder
# beneath Layer links privately is left out, unless Layer reaches it through
# another folder too.
function(wizard_layers_beneath Layer OutVar)
    cmake_parse_arguments(PARSE_ARGV 2 BENEATH "INCLUDED" "" "")
    set(found)
    set(pending ${WIZARD_LAYER_BELOW_${Layer}})
    while(pending)
        list(POP_FRONT pending next)
        if(NOT next IN_LIST found)
            list(APPEND found ${next})
            set(below ${WIZARD_LAYER_BELOW_${next}})
            if(BENEATH_INCLUDED AND WIZARD_LAYER_PRIVATE_${next})
                list(REMOVE_ITEM below ${WIZARD_LAYER_PRIVATE_${next}})
            endif()
            list(APPEND pending ${below})
        endif()
    endwhile()
    set(${OutVar} ${found} PARENT_SCOPE)
endfunction()
