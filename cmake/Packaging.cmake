# Install rules, the CMake package config, the pkg-config files, the manual
# pages and a single all-in-one Debian package. The Debian packages proper
# (debian/, dpkg-buildpackage) split what these rules install.
#
#   cmake --install <build> [--prefix DIR]
#   (cd <build> && cpack -G DEB)
include(CMakePackageConfigHelpers)

set(WR745N_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZolvexWR745N)
set(WR745N_PKGCONFIG_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Writes NAME.pc from cmake/NAME.pc.in at install time, so that it names the
# prefix actually installed to, and installs it.
function(wr745n_install_pkg_config name)
  set(prefix "@prefix@")  # kept for the second pass
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.pc.in ${PROJECT_BINARY_DIR}/${name}.pc.in @ONLY)
  install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${PROJECT_BINARY_DIR}/${name}.pc.in\" \"${PROJECT_BINARY_DIR}/${name}.pc\" @ONLY)
  ")
  install(FILES ${PROJECT_BINARY_DIR}/${name}.pc DESTINATION ${WR745N_PKGCONFIG_INSTALL_DIR})
endfunction()

install(TARGETS Zolvex_WR745N LIBRARY DESTINATION ${WR745N_MODULE_INSTALL_DIR})
install(TARGETS wr745n_headers wr745n_plugin_host EXPORT ZolvexWR745NTargets FILE_SET HEADERS)
install(TARGETS wr745nctl wr745n-sandbox wr745n-emulator wr745n-exporter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The emulator as a static library with its header, for host developers who
# script it from their own tests: pkg-config --cflags --libs wr745n-emulator.
install(TARGETS wr745n_emulator ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/emulator/include/wr745n_emulator
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
wr745n_install_pkg_config(wr745n-emulator)

# The exporter's service (written at install time, naming the program where
# it is installed to), the system user it runs as and an example
# configuration.
install(CODE "
  set(bindir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/tools/exporter/wr745n-exporter.service.in\"
                 \"${PROJECT_BINARY_DIR}/wr745n-exporter.service\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/wr745n-exporter.service DESTINATION lib/systemd/system)
install(FILES ${PROJECT_SOURCE_DIR}/tools/exporter/wr745n-exporter.sysusers
        DESTINATION lib/sysusers.d RENAME wr745n-exporter.conf)
install(FILES ${PROJECT_SOURCE_DIR}/tools/exporter/config.example.yml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wr745n-exporter/examples RENAME config.yml)
install(FILES ${PROJECT_SOURCE_DIR}/tools/exporter/web-config.example.yml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wr745n-exporter/examples RENAME web.yml)
# Alerting rules with their promtool test, and a Grafana dashboard.
install(FILES ${PROJECT_SOURCE_DIR}/examples/prometheus/wr745n.rules.yml
              ${PROJECT_SOURCE_DIR}/examples/prometheus/wr745n.rules.test.yml
              ${PROJECT_SOURCE_DIR}/examples/prometheus/wr745n-dashboard.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wr745n-exporter/examples)

# Every page in doc/man/, into the section its name ends in (wr745nctl.1 into
# man1, the interface's page for host developers zolvex-wr745n.3 into man3).
file(GLOB man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/man/*.[1-9])
foreach(page IN LISTS man_pages)
  cmake_path(GET page EXTENSION LAST_ONLY section)
  string(SUBSTRING ${section} 1 1 section)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# wr745nctl's completion where bash-completion and zsh look for it.
install(FILES ${PROJECT_SOURCE_DIR}/completion/wr745nctl.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME wr745nctl)
install(FILES ${PROJECT_SOURCE_DIR}/completion/_wr745nctl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

# find_package(ZolvexWR745N): the targets ZolvexWR745N::ZolvexWR745N (header
# and -ldl for a host) and ZolvexWR745N::headers, the variables
# ZolvexWR745N_INCLUDE_DIRS and ZolvexWR745N_MODULE (the installed module's
# full path).
install(EXPORT ZolvexWR745NTargets
  NAMESPACE ZolvexWR745N::
  DESTINATION ${WR745N_CMAKE_INSTALL_DIR})
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/ZolvexWR745NConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZolvexWR745NConfig.cmake
  INSTALL_DESTINATION ${WR745N_CMAKE_INSTALL_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR WR745N_MODULE_INSTALL_DIR)
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/ZolvexWR745NConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/ZolvexWR745NConfig.cmake
  ${PROJECT_BINARY_DIR}/ZolvexWR745NConfigVersion.cmake
  DESTINATION ${WR745N_CMAKE_INSTALL_DIR})

# pkg-config --cflags --libs zolvex-wr745n; --variable=module gives the path.
wr745n_install_pkg_config(zolvex-wr745n)

# cpack -G DEB: one package with everything the rules above install; its
# dependencies come from the binaries. It holds the same files as the
# Debian packages together, so install one or the other.
set(CPACK_PACKAGE_NAME zolvex-wr745n)
set(CPACK_PACKAGE_VENDOR "Zolvex")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TL-WR745N management plug-in, host tools, exporter and router emulator")
set(CPACK_PACKAGE_DESCRIPTION
    "Zolvex_WR745N.so is a loadable module that manages TL-WR745N routers over their web interface. The package also holds its public header, CMake and pkg-config files for host developers, the command-line host wr745nctl, the Prometheus exporter wr745n-exporter with its service, wr745n-sandbox, the router emulator wr745n-emulator with its library, and their manual pages.")
set(CPACK_PACKAGE_CONTACT "Zolvex <support@zolvex.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
