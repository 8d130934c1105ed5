# Install rules, the CMake package config, the pkg-config file and the
# Debian package.
#
#   cmake --install <build> [--prefix DIR]
#   (cd <build> && cpack -G DEB)
include(CMakePackageConfigHelpers)

set(WR745N_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZolvexWR745N)
set(WR745N_PKGCONFIG_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS Zolvex_WR745N LIBRARY DESTINATION ${WR745N_MODULE_INSTALL_DIR})
install(TARGETS wr745n_headers wr745n_plugin_host EXPORT ZolvexWR745NTargets FILE_SET HEADERS)
install(TARGETS wr745nctl wr745n-emulator wr745n-exporter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The exporter's service (written at install time, naming the program where
# it is installed to), the system user it runs as, an example configuration
# and its manual page.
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
install(FILES ${PROJECT_SOURCE_DIR}/doc/man/wr745n-exporter.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The interface's manual page for host developers, and wr745nctl's completion
# where bash-completion and zsh look for it.
install(FILES ${PROJECT_SOURCE_DIR}/doc/man/zolvex-wr745n.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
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
# Written at install time so that it names the prefix actually installed to.
set(prefix "@prefix@")  # kept for the second pass
configure_file(${CMAKE_CURRENT_LIST_DIR}/zolvex-wr745n.pc.in ${PROJECT_BINARY_DIR}/zolvex-wr745n.pc.in @ONLY)
unset(prefix)
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_BINARY_DIR}/zolvex-wr745n.pc.in\" \"${PROJECT_BINARY_DIR}/zolvex-wr745n.pc\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/zolvex-wr745n.pc DESTINATION ${WR745N_PKGCONFIG_INSTALL_DIR})

# cpack -G DEB: one package with the module, the header, the package
# files and both programs; its dependencies come from the binaries.
set(CPACK_PACKAGE_NAME zolvex-wr745n)
set(CPACK_PACKAGE_VENDOR "Zolvex")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TL-WR745N management plug-in, host tool and router emulator")
set(CPACK_PACKAGE_DESCRIPTION
    "Zolvex_WR745N.so is a loadable module that manages TL-WR745N routers over their web interface. The package also holds its public header, CMake and pkg-config files for host developers, the command-line host wr745nctl and the router emulator wr745n-emulator.")
set(CPACK_PACKAGE_CONTACT "Zolvex <support@zolvex.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
