# Which folders of src/ may include which: each room of the code and the rooms
# it may touch. Run by CTest (layout.rooms) with -DSOURCE_DIR=<the src folder>.
#
#   language/       what Travik knows of SNOBOL4 (lexer, program model, findings):
#                   standard C++ only, and nothing outside language/
#   */core/         plain C++ over bytes: standard C++, language/ and other core/ folders
#   platform/       files, dialogs, fonts and the desktop (Qt): core/, language/, platform/
#   editor/         the QScintilla view and what it draws and does: core/, language/,
#                   platform/, editor/; never the window or its commands
#   app/, document/, run/, tools/
#                   the window and its commands, by subsystem: any room
#   run/console_main.cpp
#                   the console runner, built without Qt: core/ and language/ only
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_rooms: pass -DSOURCE_DIR=<src folder>")
endif()

set(problems "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.inc")
foreach(file IN LISTS files)
  set(qt_free OFF)
  if(file MATCHES "^language/")
    set(allowed "^language/")
    set(qt_free ON)
  elseif(file MATCHES "^[a-z]+/core/" OR file STREQUAL "run/console_main.cpp")
    set(allowed "^(language/|[a-z]+/core/)")
    set(qt_free ON)
  elseif(file MATCHES "^platform/")
    set(allowed "^(language/|[a-z]+/core/|platform/)")
  elseif(file MATCHES "^editor/")
    set(allowed "^(language/|[a-z]+/core/|platform/|editor/)")
  else()
    set(allowed ".")
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      # A file beside the includer (upper_table.inc) is its own room.
      get_filename_component(dir "${file}" DIRECTORY)
      if(NOT target MATCHES "/" AND EXISTS "${SOURCE_DIR}/${dir}/${target}")
        continue()
      endif()
      if(NOT target MATCHES "${allowed}")
        string(APPEND problems "  ${file} includes \"${target}\"\n")
      endif()
    elseif(qt_free AND line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*|Qsci/[^>]*)>")
      string(APPEND problems "  ${file} includes <${CMAKE_MATCH_1}> but must not use Qt\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Includes that leave their room:\n${problems}")
endif()
list(LENGTH files count)
message(STATUS "check_rooms: ${count} files keep to their rooms")
