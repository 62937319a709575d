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
    # The manual page, compressed as Debian compresses manual pages.
    configure_file(host/ecr-wizard.1.in ${CMAKE_BINARY_DIR}/ecr-wizard.1 @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/ecr-wizard.1.gz
        COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/ecr-wizard.1 > ${CMAKE_BINARY_DIR}/ecr-wizard.1.gz
        DEPENDS ${CMAKE_BINARY_DIR}/ecr-wizard.1 VERBATIM)
    add_custom_target(ecr_wizard_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/ecr-wizard.1.gz)
    install(FILES ${CMAKE_BINARY_DIR}/ecr-wizard.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Host)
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

# pkg-config: the paths are those of the prefix installed into (cpack's
# /usr, or cmake --install's --prefix), written when installing, so that
# pkg-config gives them as they are, with no ".." inside.
set(WIZARD_PC_PREFIX "@WIZARD_PC_PREFIX@")
configure_file(cmake/mrt2_2.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/mrt2_2.pc.in @ONLY)
install(CODE "set(WIZARD_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(${CMAKE_BINARY_DIR}/pkgconfig/mrt2_2.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/mrt2_2.pc @ONLY)"
    COMPONENT Development)
install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/mrt2_2.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

# The maintainer, by default the one Debian's tools take from DEBFULLNAME
# and DEBEMAIL.
set(wizard_default_maintainer "Mrt2_2 maintainers <mrt2-2@example.org>")
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
    set(wizard_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(WIZARD_PACKAGE_MAINTAINER "${wizard_default_maintainer}" CACHE STRING "Maintainer of the Debian packages, as \"Name <address>\"")
set(WIZARD_DEBIAN_RELEASE 1 CACHE STRING "Debian revision of the packages")
set(WIZARD_DEBIAN_SOURCE mrt2-2)
set(WIZARD_DEBIAN_VERSION ${PROJECT_VERSION}-${WIZARD_DEBIAN_RELEASE})
set(WIZARD_LIBRARY_PACKAGE libmrt2-2-${WIZARD_LIBRARY_SOVERSION})

# cpack -G DEB: one package per part, with the libraries each needs found by
# dpkg-shlibdeps. The host loads the library at run time, so the linker does
# not see that dependency; it is named here. The dialog shows Qt's own texts
# in Russian from the Qt translations.
set(CPACK_PACKAGE_NAME ${WIZARD_DEBIAN_SOURCE})
set(CPACK_PACKAGE_VENDOR "Mrt2_2")
set(CPACK_PACKAGE_CONTACT "${WIZARD_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_COMPONENTS_ALL Library Development Host)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${WIZARD_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SOURCE ${WIZARD_DEBIAN_SOURCE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(wizard_exact_version "(= ${WIZARD_DEBIAN_VERSION})")

# Each package's copyright and changelog.Debian, compressed as Debian
# compresses them (gzip -9n: no name or time inside, so builds are alike).
set(wizard_debian ${CMAKE_BINARY_DIR}/debian)
configure_file(cmake/debian/changelog.Debian.in ${wizard_debian}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${wizard_debian}/changelog.Debian.gz
    COMMAND gzip -9nc ${wizard_debian}/changelog.Debian > ${wizard_debian}/changelog.Debian.gz
    DEPENDS ${wizard_debian}/changelog.Debian VERBATIM)
add_custom_target(wizard_debian_changelog ALL DEPENDS ${wizard_debian}/changelog.Debian.gz)
foreach(part Library Development Host)
    set(package_of_Library ${WIZARD_LIBRARY_PACKAGE})
    set(package_of_Development libmrt2-2-dev)
    set(package_of_Host ecr-wizard)
    set(package ${package_of_${part}})
    install(FILES cmake/debian/copyright ${wizard_debian}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${part})
    # lintian's tags that do not apply, each with its reason.
    set(override_files cmake/debian/lintian-overrides)
    if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/debian/${package}.lintian-overrides)
        list(APPEND override_files cmake/debian/${package}.lintian-overrides)
    endif()
    set(overrides "")
    foreach(override_file ${override_files})
        file(READ ${override_file} text)
        string(APPEND overrides "${text}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${override_file})
    endforeach()
    file(WRITE ${wizard_debian}/overrides/${package} "${overrides}")
    install(FILES ${wizard_debian}/overrides/${package} DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        COMPONENT ${part})
endforeach()

# The library's package: dpkg runs ldconfig through its trigger, and the
# symbols file tells the packages built against it what they need: each
# export with the first version that had it.
configure_file(cmake/debian/symbols.in ${wizard_debian}/library/symbols @ONLY)
configure_file(cmake/debian/shlibs.in ${wizard_debian}/library/shlibs @ONLY)
configure_file(cmake/debian/triggers ${wizard_debian}/library/triggers COPYONLY)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
    ${wizard_debian}/library/symbols ${wizard_debian}/library/shlibs ${wizard_debian}/library/triggers)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/debian/DropLdconfigScripts.cmake)

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${WIZARD_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
    "Settings dialog of a fiscal cash register driver (shared library)\n\
The dialog «Параметры оборудования» that a register driver program loads\n\
at run time.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libmrt2-2-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${WIZARD_LIBRARY_PACKAGE} ${wizard_exact_version}, qt6-base-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "Settings dialog of a fiscal cash register driver (development files)\n\
The driver header, the CMake package and pkg-config file, the driver contract\n\
and the description of the driver interface on D-Bus.")

set(CPACK_DEBIAN_HOST_PACKAGE_NAME ecr-wizard)
set(CPACK_DEBIAN_HOST_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_HOST_PACKAGE_DEPENDS "${WIZARD_LIBRARY_PACKAGE} ${wizard_exact_version}")
configure_file(cmake/postinst.in ${CMAKE_BINARY_DIR}/host-package/postinst @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_HOST_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/host-package/postinst)
set(CPACK_DEBIAN_HOST_DESCRIPTION
    "Host of the settings dialog of a fiscal cash register driver\n\
Shows the dialog on a virtual register or on a driver served on D-Bus, exports\n\
and imports the settings, and serves the virtual register on D-Bus.")
include(CPack)
