# Checks of what an installation and the Debian packages hold, run by ctest
# as `cmake -DCHECK=<name> ... -P InstalledChecks.cmake`:
#   install      installs the build into PREFIX (the other installed checks use it)
#   find-package builds the host in this folder against PREFIX and runs it
#   doc-example  builds the host example of docs/installing.md against PREFIX and runs it
#   pkg-config   asks pkg-config about mrt2_2 in PREFIX
#   ecr-wizard   runs the installed ecr-wizard, which loads the installed library and names
#                its profiles in --help
#   profile-lookup  the installed ecr-wizard finds a --profile named without a folder in the
#                current folder, else in the installed profiles
#   library      the library's soname and exports
#   packages     builds the .deb packages into WORK and reads their control fields and files
#   manual       the options ecr-wizard's manual page lists are those of its --help
#   lintian      reads the packages of `packages` with lintian: no error, no warning

function(run)
    cmake_parse_arguments(PARSE_ARGV 0 RUN "" "OUTPUT;WORKING_DIRECTORY" "COMMAND")
    set(where)
    if(RUN_WORKING_DIRECTORY)
        set(where WORKING_DIRECTORY ${RUN_WORKING_DIRECTORY})
    endif()
    execute_process(COMMAND ${RUN_COMMAND} ${where} RESULT_VARIABLE result OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        list(JOIN RUN_COMMAND " " command)
        message(FATAL_ERROR "${command} failed (${result}):\n${output}")
    endif()
    if(RUN_OUTPUT)
        set(${RUN_OUTPUT} "${output}" PARENT_SCOPE)
    endif()
endfunction()

function(expect_match text regex what)
    if(NOT text MATCHES "${regex}")
        message(FATAL_ERROR "${what}: expected to match \"${regex}\", got:\n${text}")
    endif()
endfunction()

function(expect_no_match text regex what)
    if(text MATCHES "${regex}")
        message(FATAL_ERROR "${what}: expected not to match \"${regex}\", got:\n${text}")
    endif()
endfunction()

function(check_install)
    file(REMOVE_RECURSE ${PREFIX})
    run(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
endfunction()

function(check_find_package)
    set(host_build ${WORK}/build)
    file(REMOVE_RECURSE ${host_build})
    run(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/installed -B ${host_build} -G ${GENERATOR}
        -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
        -DCMAKE_PREFIX_PATH=${PREFIX} -DDRIVER_CONTRACT=${PREFIX}/${DOC_DIR}/driver-contract.md)
    file(STRINGS ${host_build}/CMakeCache.txt package_dir REGEX "^Mrt2_2_DIR:")
    expect_match("${package_dir}" "=${PREFIX}/" "the package found")
    run(COMMAND ${CMAKE_COMMAND} --build ${host_build})
    run(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${host_build}/config
        ${host_build}/installed_host)
endfunction()

# The one block of Language in Document, as it stands (found by position:
# a block's semicolons would split a regular expression's list of matches).
function(fenced_block document language out_var)
    file(READ ${document} text)
    set(opening "```${language}\n")
    string(FIND "${text}" "${opening}" start)
    if(start EQUAL -1)
        message(FATAL_ERROR "${document} has no block of ${language}")
    endif()
    string(LENGTH "${opening}" opening_length)
    math(EXPR start "${start} + ${opening_length}")
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "```" length)
    string(SUBSTRING "${rest}" 0 ${length} block)
    string(SUBSTRING "${rest}" ${length} -1 after)
    string(FIND "${after}" "${opening}" another)
    if(NOT another EQUAL -1)
        message(FATAL_ERROR "${document} has more than one block of ${language}")
    endif()
    set(${out_var} "${block}" PARENT_SCOPE)
endfunction()

# host.cpp and CMakeLists.txt from docs/installing.md, MemoryDriver.h from the
# installed driver contract; the test adds only CloseTheDialog.cpp to every
# program the example makes.
function(check_doc_example)
    set(example ${WORK}/doc-example)
    file(REMOVE_RECURSE ${example})
    fenced_block(${SOURCE_DIR}/docs/installing.md cpp host_code)
    fenced_block(${SOURCE_DIR}/docs/installing.md cmake host_lists)
    file(READ ${PREFIX}/${DOC_DIR}/driver-contract.md contract)
    string(REGEX MATCH "## A minimal driver[^`]*```cpp\n([^`]*)```" found "${contract}")
    if(NOT found)
        message(FATAL_ERROR "the installed driver-contract.md has no minimal driver")
    endif()
    file(WRITE ${example}/MemoryDriver.h "${CMAKE_MATCH_1}")
    file(WRITE ${example}/host.cpp "${host_code}")
    file(WRITE ${example}/CMakeLists.txt "${host_lists}
get_directory_property(programs BUILDSYSTEM_TARGETS)
foreach(program IN LISTS programs)
    target_sources(\${program} PRIVATE ${SOURCE_DIR}/tests/installed/CloseTheDialog.cpp)
endforeach()
")
    run(COMMAND ${CMAKE_COMMAND} -S ${example} -B ${example}/build -G ${GENERATOR}
        -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DCMAKE_PREFIX_PATH=${PREFIX})
    run(COMMAND ${CMAKE_COMMAND} --build ${example}/build)
    run(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LC_ALL=C XDG_CONFIG_HOME=${example}/config
        --unset=LD_LIBRARY_PATH ${example}/build/host OUTPUT shown)
    expect_match("${shown}" "the dialog was shown" "the example's host")
    expect_no_match("${shown}" "error box" "the example's host")
endfunction()

function(check_pkg_config)
    set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIB_DIR}/pkgconfig)
    run(COMMAND pkg-config --cflags mrt2_2 OUTPUT cflags)
    expect_no_match("${cflags}" "/\\.\\.?/" "pkg-config --cflags mrt2_2 gives its paths as they are")
    string(REGEX MATCH "-I([^ \n]*Mrt2_2)" found "${cflags}")
    if(NOT found OR NOT EXISTS ${CMAKE_MATCH_1}/DriverAutomation.h)
        message(FATAL_ERROR "pkg-config --cflags mrt2_2 gives no folder with DriverAutomation.h: ${cflags}")
    endif()
    file(REAL_PATH ${CMAKE_MATCH_1} header_dir)
    file(REAL_PATH ${PREFIX} prefix)
    expect_match("${header_dir}" "^${prefix}/" "the header folder lies in the prefix")
    run(COMMAND pkg-config --variable=library mrt2_2 OUTPUT library)
    string(STRIP "${library}" library)
    expect_match("${library}" "/libMrt2_2\\.so\\.1$" "pkg-config --variable=library mrt2_2")
    if(NOT EXISTS ${library})
        message(FATAL_ERROR "pkg-config names ${library}, which is not installed")
    endif()
endfunction()

function(check_ecr_wizard)
    run(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${PREFIX}/bin/ecr-wizard --help OUTPUT help)
    file(REAL_PATH ${PREFIX}/${DATA_DIR}/ecr-wizard/profiles profiles)
    expect_match("${help}" "профили ККМ этой установки лежат в ${profiles}\n" "the installed ecr-wizard's help")
    set(shots ${WORK}/screenshots)
    file(REMOVE_RECURSE ${shots})
    run(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${WORK}/config --unset=LD_LIBRARY_PATH
        ${PREFIX}/bin/ecr-wizard --screenshot ${shots})
    file(GLOB pictures ${shots}/*.png)
    list(LENGTH pictures shown)
    if(shown EQUAL 0)
        message(FATAL_ERROR "the installed ecr-wizard showed no dialog")
    endif()
endfunction()

# The model of the register the installed ecr-wizard exports from Folder with --profile Name.
function(exported_model folder name out_var)
    run(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C --unset=LD_LIBRARY_PATH ${PREFIX}/bin/ecr-wizard
        export exported.xch --profile ${name} WORKING_DIRECTORY ${folder})
    file(STRINGS ${folder}/exported.xch model REGEX "^ModelNumber=")
    file(REMOVE ${folder}/exported.xch)
    set(${out_var} "${model}" PARENT_SCOPE)
endfunction()

function(check_profile_lookup)
    set(folder ${WORK}/profile-lookup)
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder})
    exported_model(${folder} model122.xch model)
    expect_match("${model}" "^ModelNumber=122$" "model122.xch from the installed profiles")

    file(COPY_FILE ${SOURCE_DIR}/profiles/model15.xch ${folder}/model122.xch)
    exported_model(${folder} model122.xch model)
    expect_match("${model}" "^ModelNumber=15$" "model122.xch of the current folder before the installed one")

    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C --unset=LD_LIBRARY_PATH ${PREFIX}/bin/ecr-wizard
        export exported.xch --profile nowhere.xch WORKING_DIRECTORY ${folder}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    expect_match("${result}" "^1$" "a profile in neither folder")
    file(REAL_PATH ${folder} current)
    file(REAL_PATH ${PREFIX}/${DATA_DIR}/ecr-wizard/profiles profiles)
    expect_match("${output}" "«nowhere\\.xch»: нет такого файла ни в текущей папке ${current}, ни в папке профилей ${profiles}\n"
        "a profile in neither folder")
    if(EXISTS ${folder}/exported.xch)
        message(FATAL_ERROR "the export without its profile wrote exported.xch")
    endif()
endfunction()

function(check_library)
    run(COMMAND readelf -d ${LIBRARY} OUTPUT dynamic)
    expect_match("${dynamic}" "Library soname: \\[libMrt2_2\\.so\\.1\\]" "soname of ${LIBRARY}")
    run(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT symbols)
    string(REGEX REPLACE "[0-9a-f]+ [A-Za-z] " "" symbols "${symbols}")
    string(STRIP "${symbols}" symbols)
    if(NOT symbols STREQUAL "WizardShow")
        message(FATAL_ERROR "${LIBRARY} exports more than WizardShow:\n${symbols}")
    endif()
endfunction()

# The fields of one package, and the names of the files it holds.
function(read_package name fields_var files_var)
    file(GLOB deb ${WORK}/debs/${name}_*.deb)
    if(NOT deb)
        message(FATAL_ERROR "cpack made no package ${name}")
    endif()
    run(COMMAND dpkg-deb --field ${deb} OUTPUT fields)
    run(COMMAND dpkg-deb --contents ${deb} OUTPUT files)
    set(${fields_var} "${fields}" PARENT_SCOPE)
    set(${files_var} "${files}" PARENT_SCOPE)
endfunction()

function(check_packages)
    file(REMOVE_RECURSE ${WORK}/debs)
    run(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${WORK}/debs)

    foreach(package libmrt2-2-1 libmrt2-2-dev ecr-wizard)
        read_package(${package} fields files)
        expect_match("${fields}" "\nVersion: ${VERSION}-[0-9]+\n" "${package}")
        expect_no_match("${fields}" "\nMaintainer: [^\n]*@localhost" "${package}")
        foreach(file copyright changelog.Debian.gz)
            expect_match("${files}" " \\./usr/share/doc/${package}/${file}\n" "${package}")
        endforeach()
    endforeach()

    read_package(libmrt2-2-1 fields files)
    expect_match("${fields}" "\nSection: libs\n" "libmrt2-2-1")
    expect_match("${fields}" "\nDepends: [^\n]*qt6-translations-l10n" "libmrt2-2-1 needs the Qt translations")
    expect_match("${fields}" "\nDepends: [^\n]*libqt6widgets6 \\(>= " "libmrt2-2-1 needs Qt Widgets (dpkg-shlibdeps)")
    expect_match("${files}" " \\./usr/${LIB_DIR}/libMrt2_2\\.so\\.1 -> libMrt2_2\\.so\\.1\\.[0-9.]+\n" "libmrt2-2-1 holds the soname")
    expect_no_match("${files}" "/libMrt2_2\\.so |include/|cmake/|pkgconfig/|bin/" "libmrt2-2-1 holds the library only")

    file(GLOB library_deb ${WORK}/debs/libmrt2-2-1_*.deb)
    run(COMMAND dpkg-deb --ctrl-tarfile ${library_deb} OUTPUT control)
    expect_match("${control}" "triggers" "libmrt2-2-1 activates the ldconfig trigger")
    expect_match("${control}" "symbols" "libmrt2-2-1 has its symbols file")
    expect_no_match("${control}" "postinst|postrm" "libmrt2-2-1 needs no maintainer scripts")

    read_package(libmrt2-2-dev fields files)
    expect_match("${fields}" "\nDepends: libmrt2-2-1 \\(= ${VERSION}-[0-9]+\\)" "libmrt2-2-dev needs its library")
    foreach(file " \\./usr/${LIB_DIR}/libMrt2_2\\.so -> libMrt2_2\\.so\\.1\n" "/include/Mrt2_2/DriverAutomation\\.h\n"
            " \\./usr/${LIB_DIR}/cmake/Mrt2_2/Mrt2_2Config\\.cmake\n" " \\./usr/${LIB_DIR}/pkgconfig/mrt2_2\\.pc\n"
            " \\./usr/share/doc/libmrt2-2-dev/driver-contract\\.md\n"
            "/share/dbus-1/interfaces/org\\.ecrwizard\\.Driver1\\.xml\n")
        expect_match("${files}" "${file}" "libmrt2-2-dev")
    endforeach()

    read_package(ecr-wizard fields files)
    expect_match("${fields}" "\nDepends: [^\n]*libmrt2-2-1 \\(= ${VERSION}-[0-9]+\\)" "ecr-wizard needs the library it loads")
    expect_match("${fields}" "\nDepends: [^\n]*libqt6widgets6 \\(>= " "ecr-wizard needs Qt Widgets (dpkg-shlibdeps)")
    expect_match("${fields}" "\nDepends: [^\n]*libqt6dbus6 \\(>= " "ecr-wizard needs Qt D-Bus (dpkg-shlibdeps)")
    expect_match("${files}" "/bin/ecr-wizard\n" "ecr-wizard")
    expect_match("${files}" " \\./usr/share/man/man1/ecr-wizard\\.1\\.gz\n" "ecr-wizard holds its manual page")
    expect_match("${files}" "/profiles/default\\.xch\n" "ecr-wizard holds the profiles")
    expect_match("${files}" "/share/dbus-1/system\\.d/org\\.ecrwizard\\.Driver\\.conf\n" "ecr-wizard holds the bus policy")
    file(GLOB host_deb ${WORK}/debs/ecr-wizard_*.deb)
    run(COMMAND dpkg-deb --info ${host_deb} postinst OUTPUT postinst)
    expect_match("${postinst}" "addgroup --system ecrwizard" "ecr-wizard creates the policy's group")
    expect_no_match("${files}" "test-[^/\n]*\\.xch" "ecr-wizard leaves out the tests' profiles")
endfunction()

function(options_in text out_var)
    string(REGEX MATCHALL "--[a-z][a-z-]*" options "${text}")
    list(REMOVE_DUPLICATES options)
    list(SORT options)
    set(${out_var} "${options}" PARENT_SCOPE)
endfunction()

function(check_manual)
    run(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${BUILD_DIR}/bin/ecr-wizard --help OUTPUT help)
    options_in("${help}" help_options)
    file(READ ${BUILD_DIR}/ecr-wizard.1 manual)
    string(REPLACE "\\-" "-" manual "${manual}")
    options_in("${manual}" manual_options)
    if(NOT help_options STREQUAL manual_options)
        message(FATAL_ERROR "ecr-wizard --help lists ${help_options}\nits manual page ${manual_options}")
    endif()
endfunction()

# lintian's tags of each severity start with their letter; errors (E:) and
# warnings (W:) fail, infos and the rest are listed in docs/installing.md.
function(check_lintian)
    file(GLOB debs ${WORK}/debs/*.deb)
    list(LENGTH debs count)
    if(NOT count EQUAL 3)
        message(FATAL_ERROR "expected the three packages in ${WORK}/debs, found: ${debs}")
    endif()
    execute_process(COMMAND lintian --no-cfg ${debs} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(result STREQUAL "No such file or directory")
        message(FATAL_ERROR "lintian is not installed (scripts/install-deps.sh brings it)")
    endif()
    string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" faults "${output}")
    if(faults)
        string(REPLACE ";" "" faults "${faults}")
        message(FATAL_ERROR "lintian reports errors or warnings on the packages:${faults}")
    endif()
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "lintian failed (${result}):\n${output}${errors}")
    endif()
    message(STATUS "lintian:\n${output}")
endfunction()

string(REPLACE "-" "_" check ${CHECK})
cmake_language(CALL check_${check})
