# wr745n_cpack_component_from_debian(COMPONENT PACKAGE)
#
# Makes CPack's package of install component COMPONENT the Debian package
# PACKAGE as debian/control describes it: its name, section, architecture,
# summary and description, and its relations to the other packages of
# debian/control (which become component dependencies, version-pinned) and to
# packages of the distribution. debian/control stays the one description of
# the packages; dpkg-buildpackage and cpack build the same set from it.
#
# Substitution variables are dropped (CPack computes the shared-library
# dependencies itself) and ${binary:Version} or ${source:Version} becomes the
# project's version.

# Reads the stanzas of debian/control into the caller's scope: for each
# package P the variables wr745n_deb_<P>_<Field>, and the list of packages,
# WR745N_DEBIAN_PACKAGES.
function(wr745n_read_debian_control)
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/control lines)
  set(package "")
  set(field "")
  set(packages "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z-]+): *(.*)$")
      set(field ${CMAKE_MATCH_1})
      set(value "${CMAKE_MATCH_2}")
      if(field STREQUAL "Package")
        set(package ${value})
        list(APPEND packages ${package})
      elseif(package)
        set(wr745n_deb_${package}_${field} "${value}" PARENT_SCOPE)
        set(current "${value}")
      endif()
    elseif(line MATCHES "^[ \t](.*)$" AND package AND field)
      # A continuation line; " ." stands for an empty line of a description.
      set(text "${CMAKE_MATCH_1}")
      if(text STREQUAL ".")
        set(text "")
      endif()
      if(field STREQUAL "Description")
        string(APPEND current "\n${text}")
      else()
        string(APPEND current " ${text}")
      endif()
      set(wr745n_deb_${package}_${field} "${current}" PARENT_SCOPE)
    endif()
  endforeach()
  set(WR745N_DEBIAN_PACKAGES ${packages} PARENT_SCOPE)
endfunction()

# A relation field with its substitution variables dropped and the version
# filled in. The packages of debian/control at exactly this version
# ("NAME (= ${binary:Version})") go to `internal_out`, as names; the rest, a
# CPack relation string, to `external_out`.
function(wr745n_debian_relations field_value internal_out external_out)
  string(REGEX REPLACE "\\$\\{(binary|source):Version\\}" "${CPACK_PACKAGE_VERSION}" relations "${field_value}")
  string(REPLACE "," ";" relations "${relations}")
  set(internal "")
  set(external "")
  foreach(relation IN LISTS relations)
    string(STRIP "${relation}" relation)
    if(relation STREQUAL "" OR relation MATCHES "^\\$\\{")
      continue()
    endif()
    string(REGEX REPLACE " .*" "" name "${relation}")
    if(name IN_LIST WR745N_DEBIAN_PACKAGES AND relation MATCHES "^[^ ]+ \\(= ${CPACK_PACKAGE_VERSION}\\)$")
      list(APPEND internal ${name})
    else()
      list(APPEND external "${relation}")
    endif()
  endforeach()
  list(JOIN external ", " external)
  set(${internal_out} ${internal} PARENT_SCOPE)
  set(${external_out} "${external}" PARENT_SCOPE)
endfunction()

# Called in order: a package that another depends on comes first.
function(wr745n_cpack_component_from_debian component package)
  if(NOT package IN_LIST WR745N_DEBIAN_PACKAGES)
    message(FATAL_ERROR "debian/control has no package ${package} for the install component ${component}")
  endif()
  string(TOUPPER ${component} upper)
  set(prefix CPACK_DEBIAN_${upper})
  set(${prefix}_PACKAGE_NAME ${package} PARENT_SCOPE)
  set(${prefix}_FILE_NAME DEB-DEFAULT PARENT_SCOPE)
  if(DEFINED wr745n_deb_${package}_Section)
    set(${prefix}_PACKAGE_SECTION ${wr745n_deb_${package}_Section} PARENT_SCOPE)
  endif()
  if(wr745n_deb_${package}_Architecture STREQUAL "all")
    set(${prefix}_PACKAGE_ARCHITECTURE all PARENT_SCOPE)
  endif()
  # The first line is the summary, the rest the long text.
  set(${prefix}_DESCRIPTION "${wr745n_deb_${package}_Description}" PARENT_SCOPE)
  set(depends_on "")
  foreach(field Depends Recommends Suggests)
    wr745n_debian_relations("${wr745n_deb_${package}_${field}}" internal external)
    if(field STREQUAL "Depends")
      # Packages of debian/control are component dependencies, which CPack
      # writes as "PACKAGE (= VERSION)".
      foreach(name IN LISTS internal)
        list(FIND WR745N_DEBIAN_COMPONENT_PACKAGES ${name} at)
        if(at EQUAL -1)
          message(FATAL_ERROR "${package} depends on ${name}: give ${name} its component first")
        endif()
        list(GET WR745N_DEBIAN_COMPONENTS ${at} dependency)
        list(APPEND depends_on ${dependency})
      endforeach()
    else()
      list(APPEND internal ${external})
      list(JOIN internal ", " external)
    endif()
    if(external)
      string(TOUPPER ${field} field_upper)
      set(${prefix}_PACKAGE_${field_upper} "${external}" PARENT_SCOPE)
    endif()
  endforeach()
  set(WR745N_COMPONENT_${component}_DEPENDS ${depends_on} PARENT_SCOPE)
  list(APPEND WR745N_DEBIAN_COMPONENTS ${component})
  list(APPEND WR745N_DEBIAN_COMPONENT_PACKAGES ${package})
  set(WR745N_DEBIAN_COMPONENTS ${WR745N_DEBIAN_COMPONENTS} PARENT_SCOPE)
  set(WR745N_DEBIAN_COMPONENT_PACKAGES ${WR745N_DEBIAN_COMPONENT_PACKAGES} PARENT_SCOPE)
endfunction()
