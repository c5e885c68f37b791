# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack once per generator: which components each package takes.
# Listed as install projects, since a one-file package ignores
# CPACK_COMPONENTS_ALL.
function(zelt_package_components)
  set(projects "")
  foreach(component IN LISTS ARGN)
    list(APPEND projects "${CPACK_ZELT_BUILD_DIR}" zeltavir ${component} /)
  endforeach()
  set(CPACK_INSTALL_CMAKE_PROJECTS "${projects}" PARENT_SCOPE)
endfunction()

if(CPACK_GENERATOR STREQUAL "DEB")
  zelt_package_components(Game Debian)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  zelt_package_components(Portable)
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_ZELT_PORTABLE_NAME}")
endif()
