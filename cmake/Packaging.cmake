# Install rules, the CMake package configs, the pkg-config files, the manual
# pages and CPack's Debian packages. Every rule names the install component
# of the Debian package its files belong to, so that one component installs
# exactly one package's files and CPack builds the same packages as
# debian/ (dpkg-buildpackage):
#
#   component     package (debian/control)
#   module        zolvex-wr745n           the plug-in
#   dev           zolvex-wr745n-dev       headers, CMake and pkg-config files, diagnosis library
#   tools         wr745n-tools            wr745nctl, wr745n-sandbox, completion, JSON schemas
#   emulator      wr745n-emulator         the emulator program
#   emulator-dev  libwr745n-emulator-dev  the emulator library
#   exporter      wr745n-exporter         the exporter and its service
#   ansible       ansible-collection-zolvex-wr745n  the Ansible collection (ansible/)
#
#   cmake --install <build> [--prefix DIR] [--component NAME]
#   (cd <build> && cpack -G DEB)
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/DebianControl.cmake)

set(WR745N_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZolvexWR745N)
set(WR745N_EMULATOR_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/WR745NEmulator)
set(WR745N_PKGCONFIG_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(WR745N_SCHEMA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/wr745n-tools/schema)
set(WR745N_EXAMPLES_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/zolvex-wr745n-dev/examples)

# wr745n_install_generated(NAME DESTINATION COMPONENT CODE)
#
# A file written at install time, so that it can name the prefix actually
# installed to: CODE (run by the install, where ${CMAKE_INSTALL_PREFIX} is that
# prefix) writes ${generated}, which then goes to DESTINATION as NAME. Each
# install destination has a copy of its own in the build tree, so that
# installs to two places at once never mix their files.
function(wr745n_install_generated name destination component code)
  string(CONFIGURE [==[
    string(MD5 install_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    set(generated "@PROJECT_BINARY_DIR@/install-time/${install_key}/@name@")
    @code@
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/@destination@" TYPE FILE FILES "${generated}")
  ]==] install_code @ONLY)
  install(CODE "${install_code}" COMPONENT ${component})
endfunction()

# find_package(NAME): cmake/NAMEConfig.cmake.in configured (PATH_VARS as
# configure_package_config_file takes them), a version file that takes any
# version of the same major one, both installed into DIR with COMPONENT.
function(wr745n_install_package_config name dir component)
  configure_package_config_file(
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}Config.cmake.in
    ${PROJECT_BINARY_DIR}/${name}Config.cmake
    INSTALL_DESTINATION ${dir}
    ${ARGN})
  write_basic_package_version_file(
    ${PROJECT_BINARY_DIR}/${name}ConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/${name}Config.cmake ${PROJECT_BINARY_DIR}/${name}ConfigVersion.cmake
          DESTINATION ${dir} COMPONENT ${component})
endfunction()

# NAME.pc from cmake/NAME.pc.in, naming the prefix installed to.
function(wr745n_install_pkg_config name component)
  set(prefix "@prefix@")  # kept for the install's pass
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.pc.in ${PROJECT_BINARY_DIR}/${name}.pc.in @ONLY)
  wr745n_install_generated(${name}.pc ${WR745N_PKGCONFIG_INSTALL_DIR} ${component} "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${PROJECT_BINARY_DIR}/${name}.pc.in\" \"\${generated}\" @ONLY)")
endfunction()

# ---- module -----------------------------------------------------------------
install(TARGETS Zolvex_WR745N LIBRARY DESTINATION ${WR745N_MODULE_INSTALL_DIR} COMPONENT module)

# ---- dev ----------------------------------------------------------------------
# find_package(ZolvexWR745N): the targets ZolvexWR745N::ZolvexWR745N (header
# and -ldl for a host), ZolvexWR745N::headers, ZolvexWR745N::version and
# ZolvexWR745N::diagnosis (the failure diagnosis library, with libcurl), the
# variables ZolvexWR745N_INCLUDE_DIRS and ZolvexWR745N_MODULE (the installed
# module's full path).
install(TARGETS wr745n_version wr745n_headers wr745n_plugin_host wr745n_diagnosis
  EXPORT ZolvexWR745NTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  FILE_SET HEADERS COMPONENT dev)
install(EXPORT ZolvexWR745NTargets
  NAMESPACE ZolvexWR745N::
  DESTINATION ${WR745N_CMAKE_INSTALL_DIR}
  COMPONENT dev)
wr745n_install_package_config(ZolvexWR745N ${WR745N_CMAKE_INSTALL_DIR} dev
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR WR745N_MODULE_INSTALL_DIR)
# pkg-config --cflags --libs zolvex-wr745n; --variable=module gives the path.
# pkg-config --cflags --libs zolvex-wr745n-diagnosis for the diagnosis.
wr745n_install_pkg_config(zolvex-wr745n dev)
wr745n_install_pkg_config(zolvex-wr745n-diagnosis dev)
# The example host with the CMakeLists that builds it against this package.
install(FILES ${PROJECT_SOURCE_DIR}/examples/example_host.cpp ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt
        DESTINATION ${WR745N_EXAMPLES_INSTALL_DIR} COMPONENT dev)

# ---- tools --------------------------------------------------------------------
install(TARGETS wr745nctl wr745n-sandbox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
# wr745nctl's completion where bash-completion and zsh look for it.
install(FILES ${PROJECT_SOURCE_DIR}/completion/wr745nctl.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME wr745nctl
        COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/completion/_wr745nctl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT tools)
# The JSON Schemas of wr745nctl's output. Each "$id" is the file's own URI
# where it is installed, so that a validator resolves router.schema.json's
# reference to backup.schema.json from the installed file, with no base URI
# given; the sources name the packages' location, /usr/share/..., and an
# install under another prefix writes its own.
file(GLOB schemas CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/schema/*.schema.json)
foreach(schema IN LISTS schemas)
  cmake_path(GET schema FILENAME name)
  wr745n_install_generated(${name} ${WR745N_SCHEMA_INSTALL_DIR} tools "
    file(READ \"${schema}\" text)
    string(REPLACE [[\"$id\": \"file:///usr/share/wr745n-tools/schema/]]
                   \"\\\"$id\\\": \\\"file://\${CMAKE_INSTALL_PREFIX}/${WR745N_SCHEMA_INSTALL_DIR}/\"
                   text \"\${text}\")
    file(WRITE \"\${generated}\" \"\${text}\")")
endforeach()

# ---- emulator -----------------------------------------------------------------
install(TARGETS wr745n-emulator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT emulator)

# ---- emulator-dev -------------------------------------------------------------
# The emulator as a static library with its headers, for host developers who
# script it from their own tests: find_package(WR745NEmulator), target
# WR745NEmulator::emulator, or pkg-config --cflags --libs wr745n-emulator.
install(TARGETS wr745n_emulator EXPORT WR745NEmulatorTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT emulator-dev
  FILE_SET HEADERS COMPONENT emulator-dev)
install(EXPORT WR745NEmulatorTargets
  NAMESPACE WR745NEmulator::
  DESTINATION ${WR745N_EMULATOR_CMAKE_INSTALL_DIR}
  COMPONENT emulator-dev)
wr745n_install_package_config(WR745NEmulator ${WR745N_EMULATOR_CMAKE_INSTALL_DIR} emulator-dev)
wr745n_install_pkg_config(wr745n-emulator emulator-dev)

# ---- exporter -----------------------------------------------------------------
install(TARGETS wr745n-exporter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT exporter)
# The exporter's service (written at install time, naming the program where
# it is installed to), the system user it runs as and an example
# configuration.
wr745n_install_generated(wr745n-exporter.service lib/systemd/system exporter "
  set(bindir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/tools/exporter/wr745n-exporter.service.in\"
                 \"\${generated}\" @ONLY)")
install(FILES ${PROJECT_SOURCE_DIR}/tools/exporter/wr745n-exporter.sysusers
        DESTINATION lib/sysusers.d RENAME wr745n-exporter.conf COMPONENT exporter)
install(FILES ${PROJECT_SOURCE_DIR}/tools/exporter/config.example.yml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wr745n-exporter/examples RENAME config.yml
        COMPONENT exporter)
install(FILES ${PROJECT_SOURCE_DIR}/tools/exporter/web-config.example.yml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wr745n-exporter/examples RENAME web.yml
        COMPONENT exporter)
# Alerting rules with their promtool test, and a Grafana dashboard.
install(FILES ${PROJECT_SOURCE_DIR}/examples/prometheus/wr745n.rules.yml
              ${PROJECT_SOURCE_DIR}/examples/prometheus/wr745n.rules.test.yml
              ${PROJECT_SOURCE_DIR}/examples/prometheus/wr745n-dashboard.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wr745n-exporter/examples COMPONENT exporter)

# ---- manual pages -------------------------------------------------------------
# Every page of doc/man/, into the section its name ends in and the component
# of the program or interface it describes; a page without a component here
# stops the configuration, so that none is left out of the packages.
set(man_page_components
  wr745nctl.1=tools wr745n-sandbox.1=tools wr745n-emulator.1=emulator
  wr745n-exporter.1=exporter zolvex-wr745n.3=dev)
file(GLOB man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/man/*.[1-9])
foreach(page IN LISTS man_pages)
  cmake_path(GET page FILENAME name)
  cmake_path(GET page EXTENSION LAST_ONLY section)
  string(SUBSTRING ${section} 1 1 section)
  set(component "")
  foreach(entry IN LISTS man_page_components)
    if(entry MATCHES "^([^=]+)=(.+)$" AND CMAKE_MATCH_1 STREQUAL name)
      set(component ${CMAKE_MATCH_2})
    endif()
  endforeach()
  if(NOT component)
    message(FATAL_ERROR "doc/man/${name} has no install component in cmake/Packaging.cmake")
  endif()
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endforeach()

# ---- CPack: one Debian package per component ---------------------------------
# Names, sections, descriptions and relations come from debian/control.
set(CPACK_PACKAGE_NAME zolvex-wr745n)
set(CPACK_PACKAGE_VENDOR "Zolvex")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# CPack puts a summary set here in front of every package's description;
# left at CPack's own default it does not, and each package keeps the
# summary line debian/control gives it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_CONTACT "Zolvex WR745N team <wr745n@zolvex.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_STRIP_FILES ON)
wr745n_read_debian_control()
# In dependency order: a package comes after those it depends on. Another
# component (and its Debian package) is one more line here.
wr745n_cpack_component_from_debian(module zolvex-wr745n)
wr745n_cpack_component_from_debian(dev zolvex-wr745n-dev)
wr745n_cpack_component_from_debian(tools wr745n-tools)
wr745n_cpack_component_from_debian(emulator wr745n-emulator)
wr745n_cpack_component_from_debian(emulator-dev libwr745n-emulator-dev)
wr745n_cpack_component_from_debian(exporter wr745n-exporter)
# The collection is built only where ansible-galaxy is (ansible/).
if(TARGET ansible_collection)
  wr745n_cpack_component_from_debian(ansible ansible-collection-zolvex-wr745n)
else()
  list(APPEND WR745N_DEBIAN_COMPONENT_PACKAGES ansible-collection-zolvex-wr745n)
endif()
foreach(package IN LISTS WR745N_DEBIAN_PACKAGES)
  if(NOT package IN_LIST WR745N_DEBIAN_COMPONENT_PACKAGES)
    message(FATAL_ERROR "debian/control's package ${package} has no install component in cmake/Packaging.cmake")
  endif()
endforeach()
set(CPACK_COMPONENTS_ALL ${WR745N_DEBIAN_COMPONENTS})
include(CPack)
foreach(component IN LISTS WR745N_DEBIAN_COMPONENTS)
  cpack_add_component(${component} DEPENDS ${WR745N_COMPONENT_${component}_DEPENDS})
endforeach()
