# SPDX-FileCopyrightText: 2026 Зельтавир developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The rules of the layer map, checked on the sources:
# - the core (the sources of the core libraries and every project header they
#   include, directly or not) includes no Qt header;
# - no source outside platform/os includes a header of POSIX or Win32;
# - platform/ includes no project header above it (no game art, no window),
#   and util/ none of the store or the game.
# Run by CTest: cmake -DSOURCE_DIR=... -DCORE_LIST=file -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

set(POSIX_HEADERS
  unistd.h fcntl.h dirent.h pwd.h grp.h langinfo.h dlfcn.h poll.h termios.h spawn.h sched.h
  semaphore.h pthread.h strings.h syslog.h glob.h fnmatch.h wordexp.h libgen.h utime.h
  windows.h io.h direct.h process.h)
set(POSIX_PREFIXES sys/ netinet/ arpa/ net/)

file(STRINGS "${CORE_LIST}" core_sources)
set(failures "")

# The project headers a file includes with quotes, as absolute paths.
function(project_includes file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(EXISTS "${SOURCE_DIR}/${header}")
      list(APPEND found "${SOURCE_DIR}/${header}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The core: its sources, the headers beside them and all they include.
set(queue "")
foreach(source IN LISTS core_sources)
  list(APPEND queue "${source}")
  string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
  if(EXISTS "${header}")
    list(APPEND queue "${header}")
  endif()
endforeach()
set(core "")
while(queue)
  list(POP_FRONT queue file)
  if(file IN_LIST core)
    continue()
  endif()
  list(APPEND core "${file}")
  project_includes("${file}" more)
  list(APPEND queue ${more})
endwhile()

foreach(file IN LISTS core)
  file(STRINGS "${file}" qt REGEX "^[ \t]*#[ \t]*include[ \t]*<(Q[A-Za-z]*|qt[^>]*|Qt[^>]*)>")
  if(qt)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
    list(APPEND failures "${rel}: the core includes Qt: ${qt}")
  endif()
endforeach()

file(GLOB_RECURSE product LIST_DIRECTORIES false
  "${SOURCE_DIR}/app/*" "${SOURCE_DIR}/game/*" "${SOURCE_DIR}/settings/*" "${SOURCE_DIR}/util/*"
  "${SOURCE_DIR}/data/*" "${SOURCE_DIR}/platform/toolkit/*" "${SOURCE_DIR}/tools/*")
list(FILTER product INCLUDE REGEX "\\.(h|cpp)$")
foreach(file IN LISTS product)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" header "${line}")
    set(system_header FALSE)
    if(header IN_LIST POSIX_HEADERS)
      set(system_header TRUE)
    endif()
    foreach(prefix IN LISTS POSIX_PREFIXES)
      if(header MATCHES "^${prefix}")
        set(system_header TRUE)
      endif()
    endforeach()
    if(system_header)
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
      list(APPEND failures "${rel}: <${header}> belongs in platform/os")
    endif()
  endforeach()
endforeach()

# Arrows point down only: what each folder must not reach up to.
set(upward_rules
  "platform/:(app|game|settings|util|data)/"
  "util/:(app|game|settings)/")
file(GLOB_RECURSE layered LIST_DIRECTORIES false "${SOURCE_DIR}/platform/*" "${SOURCE_DIR}/util/*")
list(FILTER layered INCLUDE REGEX "\\.(h|cpp)$")
foreach(file IN LISTS layered)
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
  foreach(rule IN LISTS upward_rules)
    string(REPLACE ":" ";" rule_parts "${rule}")
    list(GET rule_parts 0 folder)
    list(GET rule_parts 1 forbidden)
    if(NOT rel MATCHES "^${folder}")
      continue()
    endif()
    file(STRINGS "${file}" upward REGEX "^[ \t]*#[ \t]*include[ \t]*\"${forbidden}")
    if(upward)
      list(APPEND failures "${rel}: reaches up: ${upward}")
    endif()
  endforeach()
endforeach()

list(LENGTH core core_count)
list(LENGTH product product_count)
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "layer rules broken:\n  ${text}")
endif()
message(STATUS "layer rules hold: ${core_count} core files without Qt, ${product_count} files outside platform/os without system headers")
