# The setup of a generated install the tests run on:
#   cmake -DBUILD_DIR=<build> -DTOOL=<data tool> -DDIR=<install> -P gamedata_fixture.cmake
# First builds the data tool (a build of one test program leaves it unbuilt),
# then writes the install unless the stamp beside it holds the SHA-256 of the
# tool that wrote it: the tool writes the same bytes on every run, so the
# same binary would only write the same install again. KORVANTH_FRESH_GAMEDATA=1
# writes it in any case, as the whole test command does.
foreach(var BUILD_DIR TOOL DIR)
  if(NOT ${var})
    message(FATAL_ERROR "gamedata: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target korvanth_devdata
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "gamedata: building the data tool failed")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/gamedata_stamp.cmake)
set(stamp ${DIR}.stamp)
file(SHA256 ${TOOL} tool_hash)
korvanth_written_by(${DIR} ${tool_hash} same_tool)
if(NOT "$ENV{KORVANTH_FRESH_GAMEDATA}" STREQUAL "1" AND same_tool)
  message(STATUS "gamedata: ${DIR} kept, the data tool is unchanged")
  return()
endif()

# No stamp while the tool writes: a run cut short is written again.
file(REMOVE ${stamp})
execute_process(COMMAND ${TOOL} ${DIR} RESULT_VARIABLE wrote)
if(NOT wrote EQUAL 0)
  message(FATAL_ERROR "gamedata: the data tool failed on ${DIR}")
endif()
file(WRITE ${stamp} ${tool_hash})
