# The Windows build's install:
#   cmake -DTOOL=<the Linux build's data tool> -DDIR=<install>
#         -DHOST_INSTALL=<the Linux build's install> -P windows_install.cmake
# The data tool writes the same bytes on every run, so when the stamp beside
# the Linux build's install holds the SHA-256 of this same tool (as
# cmake/gamedata_fixture.cmake writes it), that install is copied rather than
# written again, which takes the tool a minute on two cores.
foreach(var TOOL DIR)
  if(NOT ${var})
    message(FATAL_ERROR "windows install: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${DIR})
set(stamp ${HOST_INSTALL}.stamp)
if(HOST_INSTALL AND EXISTS ${stamp} AND EXISTS ${HOST_INSTALL}/data/korvanth.pac)
  file(SHA256 ${TOOL} tool_hash)
  file(READ ${stamp} written_by)
  if(written_by STREQUAL tool_hash)
    file(COPY ${HOST_INSTALL}/ DESTINATION ${DIR})
    message(STATUS "windows install: copied from ${HOST_INSTALL}, which the same data tool wrote")
    return()
  endif()
endif()
execute_process(COMMAND ${TOOL} ${DIR} RESULT_VARIABLE wrote)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "windows install: the data tool failed on ${DIR}")
endif()
