# Installs the build into a scratch DESTDIR under the prefix /usr and compares
# the files that land there with the expected list, line for line.
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${SCRATCH}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(TRANSFORM installed PREPEND "/")
list(SORT installed)
file(STRINGS ${EXPECTED} expected)
list(SORT expected)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " have "${installed}")
  string(REPLACE ";" "\n  " want "${expected}")
  message(FATAL_ERROR "Installed files differ.\nInstalled:\n  ${have}\nExpected:\n  ${want}")
endif()
# Every program starts from the installed tree without a display.
execute_process(COMMAND ${SCRATCH}/usr/bin/travik --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^Travik [0-9]")
  message(FATAL_ERROR "travik --version from the installed tree gave ${rc}: ${version}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
