# cmake -DEXE=<korvanth.exe> -DINSTALL=<install folder> -DZIP=<zip> -DSTAGE=<scratch folder>
#       -P windows_package.cmake
# Lays the executable beside a copy of the install in STAGE/Korvanth and
# packs that folder. The stand-in site's files are the tests', not the player's.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/Korvanth)
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${INSTALL} ${INSTALL}/*)
list(REMOVE_ITEM entries site)
foreach(entry IN LISTS entries)
  file(COPY ${INSTALL}/${entry} DESTINATION ${STAGE}/Korvanth)
endforeach()
file(COPY ${EXE} DESTINATION ${STAGE}/Korvanth)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip Korvanth
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not pack ${ZIP}")
endif()
