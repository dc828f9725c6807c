# Installs the build tree BUILD into a fresh PREFIX and checks that a desktop
# finds the application there: the program, a desktop entry that
# desktop-file-validate (VALIDATE) accepts whole, and the icon it names.
#   cmake -DBUILD=build -DPREFIX=/tmp/p -DVALIDATE=/usr/bin/desktop-file-validate -P check_install.cmake

if(NOT VALIDATE OR NOT EXISTS "${VALIDATE}")
  message(FATAL_ERROR "desktop-file-validate not found: install desktop-file-utils (scripts/install-deps)")
endif()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status)
  message(FATAL_ERROR "install failed:\n${out}")
endif()

set(entry "${PREFIX}/share/applications/vantrel.desktop")
foreach(file bin/vantrel share/applications/vantrel.desktop share/icons/hicolor/scalable/apps/vantrel.svg
             share/icons/hicolor/48x48/apps/vantrel.png share/icons/hicolor/256x256/apps/vantrel.png)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Errors, warnings and hints alike: a clean entry says nothing.
execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate:\n${out}")
endif()

# The entry starts the installed program and names the installed icon.
file(STRINGS "${entry}" exec REGEX "^Exec=")
file(STRINGS "${entry}" icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" program "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
if(NOT EXISTS "${PREFIX}/bin/${program}")
  message(FATAL_ERROR "the entry starts ${program}, which is not in bin/")
endif()
if(NOT EXISTS "${PREFIX}/share/icons/hicolor/scalable/apps/${icon}.svg")
  message(FATAL_ERROR "the entry names icon ${icon}, which is not installed")
endif()
message(STATUS "installed and valid: ${PREFIX}")
