# The Windows build's install:
#   cmake -DTOOL=<the Linux build's data tool> -DDIR=<install>
#         -DHOST_INSTALL=<the Linux build's install> -P windows_install.cmake
# When the Linux build's install was written by this same tool (its stamp,
# cmake/gamedata_stamp.cmake), it is copied rather than written again, which
# takes the tool a minute on two cores.
foreach(var TOOL DIR)
  if(NOT ${var})
    message(FATAL_ERROR "windows install: ${var} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/gamedata_stamp.cmake)
file(REMOVE_RECURSE ${DIR})
if(HOST_INSTALL)
  file(SHA256 ${TOOL} tool_hash)
  korvanth_written_by(${HOST_INSTALL} ${tool_hash} same_tool)
  if(same_tool)
    file(COPY ${HOST_INSTALL}/ DESTINATION ${DIR})
    message(STATUS "windows install: copied from ${HOST_INSTALL}, which the same data tool wrote")
    return()
  endif()
endif()
execute_process(COMMAND ${TOOL} ${DIR} RESULT_VARIABLE wrote)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "windows install: the data tool failed on ${DIR}")
endif()
