# SPDX-License-Identifier: GPL-3.0-or-later
# The cores the window and the web page share are built without Qt, as the web's build has none. A Qt
# include in one of them is told here, by name, before anything of that target is compiled, rather than
# as a header not found or only when the web is built.
#
# include(withoutqt) gives quorvel_without_qt(TARGET), called after the target's sources and links are
# given; the build then runs this file as a script over its sources whenever one of them changes.

if(CMAKE_SCRIPT_MODE_FILE)
  # cmake -DTARGET=name -DSOURCES=a|b|c -DSTAMP=file -P withoutqt.cmake
  string(REPLACE "|" ";" sources "${SOURCES}")
  set(found "")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q")
    foreach(line IN LISTS includes)
      string(STRIP "${line}" line)
      string(APPEND found "\n  ${source}: ${line}")
    endforeach()
  endforeach()
  if(found)
    message(FATAL_ERROR "${TARGET} is built without Qt (the web page builds it too), but includes Qt:${found}")
  endif()
  file(TOUCH "${STAMP}")
  return()
endif()

function(quorvel_without_qt target)
  get_target_property(links ${target} LINK_LIBRARIES)
  if(links MATCHES "Qt")
    message(FATAL_ERROR "${target} is built without Qt (the web page builds it too), but links ${links}")
  endif()
  # Qt's code generators have nothing to do here.
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  get_target_property(listed ${target} SOURCES)
  set(sources "")
  foreach(source IN LISTS listed)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND sources "${source}")
  endforeach()
  list(JOIN sources "|" joined)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}-without-qt.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DTARGET=${target}" "-DSOURCES=${joined}" "-DSTAMP=${stamp}"
      -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    DEPENDS ${sources} "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    COMMENT "Checking that ${target} includes nothing of Qt"
    VERBATIM)
  add_custom_target(${target}_without_qt DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_without_qt)
endfunction()
