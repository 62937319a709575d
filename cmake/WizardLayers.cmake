# The folders of the library and beside it, each with the folders directly
# beneath it, lowest first. A folder may include the headers of the folders
# beneath it (directly or further down) and of none other; the build links
# each folder's target to those beneath it only, and CheckLayers.cmake scans
# the sources for an include that breaks the order.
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
# register to name every setting as the dialog shows it, and reads snapshots
# and lays out the settings sheet from it. Not part of the library; the host
# links it.
set(WIZARD_LAYER_BELOW_catalogue shell emulator)
# The host shows the dialog through the library's one export, as a driver
# program does; its command-line export and import use the exchange layer,
# its check, diff and describe the settings catalogue, and --bus and serve
# reach a driver on D-Bus.
set(WIZARD_LAYER_BELOW_host catalogue exchange emulator bus)

# Every folder beneath Layer, directly or further down, into OutVar.
function(wizard_layers_beneath Layer OutVar)
    set(found)
    set(pending ${WIZARD_LAYER_BELOW_${Layer}})
    while(pending)
        list(POP_FRONT pending next)
        if(NOT next IN_LIST found)
            list(APPEND found ${next})
            list(APPEND pending ${WIZARD_LAYER_BELOW_${next}})
        endif()
    endwhile()
    set(${OutVar} ${found} PARENT_SCOPE)
endfunction()
