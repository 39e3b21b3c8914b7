# cmake -DEXE=<korvanth.exe> -DINSTALL=<install folder> -DZIP=<zip> -DSTAGE=<scratch folder>
#       -DOBJCOPY=<mingw objcopy> -DSYMBOLS=<where the symbols go> -P windows_package.cmake
# Lays the executable, stripped, beside a copy of the install in
# STAGE/Korvanth and packs that folder; its symbols go to SYMBOLS, outside
# the package. The stand-in site's files are the tests', not the player's.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/Korvanth)
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${INSTALL} ${INSTALL}/*)
list(REMOVE_ITEM entries site)
foreach(entry IN LISTS entries)
  file(COPY ${INSTALL}/${entry} DESTINATION ${STAGE}/Korvanth)
endforeach()
get_filename_component(name ${EXE} NAME)
get_filename_component(symbolsFolder ${SYMBOLS} DIRECTORY)
get_filename_component(symbolsName ${SYMBOLS} NAME)
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${EXE} ${SYMBOLS} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not keep the symbols of ${EXE}")
endif()
# The debug link names the symbols' file, which objcopy reads from the
# working folder.
execute_process(COMMAND ${OBJCOPY} --strip-all --add-gnu-debuglink=${symbolsName}
                        ${EXE} ${STAGE}/Korvanth/${name}
                WORKING_DIRECTORY ${symbolsFolder} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not strip ${EXE}")
endif()
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip Korvanth
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not pack ${ZIP}")
endif()
