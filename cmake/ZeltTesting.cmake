# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# zelt_gtest(<name> SOURCES ... LIBS ...): a GoogleTest executable (no Qt) with
# the main of tests/support, which also runs the child processes of its tests.
# zelt_qtest(<name> SOURCES ... LIBS ...): a Qt Test executable, run offscreen.
# A cross build has no GoogleTest installed for its target: it builds one from
# sources (Debian: package googletest, /usr/src/googletest), never downloads.
set(ZELT_GTEST_SOURCE_DIR "" CACHE PATH "GoogleTest sources to build with the tests; empty: the installed GoogleTest")
if(ZELT_GTEST_SOURCE_DIR)
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  # MSVC: the C runtime every other library of the build uses.
  set(gtest_force_shared_crt ON)
  add_subdirectory(${ZELT_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()

set(ZELT_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/lsan.supp)

if(ZELT_WITH_WINDOWS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  # Qt wants a private runtime folder; the one of the build keeps it quiet.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xdg-runtime)
  file(CHMOD ${CMAKE_BINARY_DIR}/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()

function(zelt_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zelt_test_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${ZELT_LSAN_SUPPRESSIONS}")
endfunction()

function(zelt_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;LSAN_OPTIONS=suppressions=${ZELT_LSAN_SUPPRESSIONS}")
endfunction()
