# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# CPack: a Debian package (components Game and Debian, under /usr) and a
# portable .tar.gz (component Portable: one folder the game can keep its
# files in). ZeltCPackOptions.cmake picks the components per generator.
set(CPACK_PACKAGE_NAME zeltavir)
set(CPACK_PACKAGE_VENDOR "Зельтавир developers")
set(CPACK_PACKAGE_CONTACT "Зельтавир developers <team@zeltavir.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zeltavir.example")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reaction game: stop two growing bars on their roads")
set(CPACK_PACKAGE_DESCRIPTION
    "On a white field a blue bar grows from the left and a red bar from the top, each at a random speed. Stop the red bar with the left mouse button and the blue bar with the right one: the game is won when each bar ends on its road, the band between its two thin lines. The game speaks Russian and keeps its settings and a history of players, changes and verdicts in two text files.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/ZeltCPackOptions.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Qt libraries come from dpkg-shlibdeps. What it cannot see: the X and
# Wayland platform plugins Qt loads at run time, the Russian texts of Qt's
# own buttons, and the font the settings dialog's layout is measured for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation")

set(CPACK_ZELT_BUILD_DIR ${CMAKE_BINARY_DIR})
string(TOLOWER "zeltavir-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_ZELT_PORTABLE_NAME)

include(CPack)
