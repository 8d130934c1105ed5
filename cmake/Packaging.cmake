# Install rules, the CMake package config, the pkg-config file and the
# Debian package.
#
#   cmake --install <build> [--prefix DIR]
#   (cd <build> && cpack -G DEB)
include(CMakePackageConfigHelpers)

# The module is a plug-in, not a library to link: it lives in a directory of
# its own, on every distribution the same.
set(WR745N_MODULE_INSTALL_DIR lib/zolvex)
set(WR745N_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZolvexWR745N)
set(WR745N_PKGCONFIG_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS Zolvex_WR745N LIBRARY DESTINATION ${WR745N_MODULE_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/zolvex/wr745n.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zolvex)
foreach(program wr745nctl wr745n-emulator)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# The interface's manual page for host developers.
install(FILES ${PROJECT_SOURCE_DIR}/doc/man/zolvex-wr745n.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
# wr745nctl's completion, where bash-completion and zsh look for it.
if(TARGET wr745nctl)
  install(FILES ${PROJECT_SOURCE_DIR}/completion/wr745nctl.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME wr745nctl)
  install(FILES ${PROJECT_SOURCE_DIR}/completion/_wr745nctl
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
endif()

# find_package(ZolvexWR745N): the imported target ZolvexWR745N::ZolvexWR745N
# (header and -ldl for a host), ZolvexWR745N_INCLUDE_DIRS and
# ZolvexWR745N_MODULE (the installed module's full path).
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
