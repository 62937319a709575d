# What an installation holds, in three parts that become the Debian packages:
#   Library      the shared library with its soname (libmrt2-2-1)
#   Development  the unversioned link, the driver header, the CMake package,
#                the pkg-config file, the driver contract and the D-Bus
#                interface's description (libmrt2-2-dev)
#   Host         ecr-wizard, the register profiles and the system bus policy
#                for drivers (ecr-wizard)
include(CMakePackageConfigHelpers)

set(WIZARD_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Mrt2_2)
set(WIZARD_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/Mrt2_2)
set(WIZARD_LIBRARY_FILE
    ${CMAKE_INSTALL_LIBDIR}/${CMAKE_SHARED_LIBRARY_PREFIX}Mrt2_2${CMAKE_SHARED_LIBRARY_SUFFIX}.${WIZARD_LIBRARY_SOVERSION})

install(TARGETS Mrt2_2 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    COMPONENT Library NAMELINK_COMPONENT Development)
install(FILES driver/DriverAutomation.h DESTINATION ${WIZARD_INCLUDE_DIR} COMPONENT Development)
install(FILES docs/driver-contract.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Development)
# For those who write a driver program: ecr-wizard has it compiled in and
# serves it as its introspection.
install(FILES bus/org.ecrwizard.Driver1.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces
    COMPONENT Development)
if(TARGET ecr-wizard)
    install(TARGETS ecr-wizard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Host)
    install(DIRECTORY profiles/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ecr-wizard/profiles COMPONENT Host
        PATTERN "test-*" EXCLUDE)
    # On the system bus a driver (ecr-wizard serve or a driver program of its
    # own) runs as the service user and takes org.ecrwizard.Driver or a name
    # beneath it; only members of the group may call it. dbus reads a
    # package's policy from share/dbus-1/system.d, /etc is the administrator's.
    configure_file(bus/org.ecrwizard.Driver.conf.in ${CMAKE_BINARY_DIR}/org.ecrwizard.Driver.conf @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/org.ecrwizard.Driver.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/system.d
        COMPONENT Host)
endif()

# find_package(Mrt2_2): the paths are relative to where the package file
# lies, so an installation under any prefix finds its own files.
configure_package_config_file(cmake/Mrt2_2Config.cmake.in ${CMAKE_BINARY_DIR}/Mrt2_2Config.cmake
    INSTALL_DESTINATION ${WIZARD_CMAKE_DIR}
    PATH_VARS WIZARD_INCLUDE_DIR WIZARD_LIBRARY_FILE)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/Mrt2_2ConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/Mrt2_2Config.cmake ${CMAKE_BINARY_DIR}/Mrt2_2ConfigVersion.cmake
    DESTINATION ${WIZARD_CMAKE_DIR} COMPONENT Development)

# pkg-config: relative to the folder of the .pc file, for the same reason.
file(RELATIVE_PATH WIZARD_PREFIX_FROM_PKGCONFIG ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" WIZARD_PREFIX_FROM_PKGCONFIG "${WIZARD_PREFIX_FROM_PKGCONFIG}")
configure_file(cmake/mrt2_2.pc.in ${CMAKE_BINARY_DIR}/mrt2_2.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/mrt2_2.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

# cpack -G DEB: one package per part, with the libraries each needs found by
# dpkg-shlibdeps. The host loads the library at run time, so the linker does
# not see that dependency; it is named here. The dialog shows Qt's own texts
# in Russian from the Qt translations.
set(CPACK_PACKAGE_NAME mrt2-2)
set(CPACK_PACKAGE_VENDOR "Mrt2_2")
set(CPACK_PACKAGE_CONTACT "Mrt2_2 maintainers <mrt2-2@localhost>")
set(CPACK_COMPONENTS_ALL Library Development Host)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
set(wizard_library_package libmrt2-2-${WIZARD_LIBRARY_SOVERSION})
set(wizard_exact_version "(= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${wizard_library_package})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
    "Settings dialog of a fiscal cash register driver (shared library)\n\
The dialog «Параметры оборудования» that a register driver program loads at run time.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libmrt2-2-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${wizard_library_package} ${wizard_exact_version}, qt6-base-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "Settings dialog of a fiscal cash register driver (development files)\n\
The driver header, the CMake package and pkg-config file, the driver contract\n\
and the description of the driver interface on D-Bus.")

set(CPACK_DEBIAN_HOST_PACKAGE_NAME ecr-wizard)
set(CPACK_DEBIAN_HOST_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_HOST_PACKAGE_DEPENDS "${wizard_library_package} ${wizard_exact_version}")
configure_file(cmake/postinst.in ${CMAKE_BINARY_DIR}/host-package/postinst @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_HOST_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/host-package/postinst)
set(CPACK_DEBIAN_HOST_DESCRIPTION
    "Host of the settings dialog of a fiscal cash register driver\n\
Shows the dialog on a virtual register or on a driver served on D-Bus, exports\n\
and imports the settings, and serves the virtual register on D-Bus.")
include(CPack)
