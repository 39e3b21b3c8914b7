# The Windows build (cmake/mingw-w64.cmake): one static executable for the
# GUI subsystem that needs only Windows' own DLLs, on the libraries
# tools/setup.sh cross-builds into /opt/korvanth-win64/current.
set(KORVANTH_WIN64 /opt/korvanth-win64/current CACHE PATH "Prefix of the cross-built SDL3, libxmp and mpg123")
list(APPEND CMAKE_PREFIX_PATH ${KORVANTH_WIN64})
find_package(SDL3 REQUIRED CONFIG COMPONENTS SDL3-static)
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
add_link_options(-static -static-libgcc -static-libstdc++)
# SDL_Log and its kin format with SDL's own printf, which knows %zu; GCC for
# mingw checks them against Microsoft's, which does not. The Linux builds
# check every format.
add_compile_options(-Wno-format)

# korvanth_static(<target> <library> <header folder> [definitions...]): an
# imported target for a static library of the prefix, under the name the
# Linux build's pkg-config gives it.
function(korvanth_static target library)
  find_library(${library}_file NAMES lib${library}.a PATHS ${KORVANTH_WIN64}/lib NO_DEFAULT_PATH REQUIRED)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(${target} INTERFACE ${${library}_file} ${ARGN})
  target_include_directories(${target} INTERFACE ${KORVANTH_WIN64}/include)
endfunction()
korvanth_static(PkgConfig::XMP xmp)
# Without it libxmp's header declares every function a DLL import.
target_compile_definitions(PkgConfig::XMP INTERFACE BUILDING_STATIC)
korvanth_static(PkgConfig::MPG123 mpg123 shlwapi)

# The data tool runs in the Linux build and writes the same bytes: the icon
# and the install the package holds come from it.
set(KORVANTH_HOST_DEVDATA "" CACHE FILEPATH "The Linux build's korvanth_devdata")
if(NOT EXISTS "${KORVANTH_HOST_DEVDATA}")
  message(FATAL_ERROR "KORVANTH_HOST_DEVDATA must name the Linux build's korvanth_devdata (tools/build.sh windows does)")
endif()
# The Linux build's install, copied when that same tool wrote it.
get_filename_component(korvanth_host_build ${KORVANTH_HOST_DEVDATA} DIRECTORY)
get_filename_component(korvanth_host_build ${korvanth_host_build} DIRECTORY)
set(KORVANTH_HOST_GAMEDATA ${korvanth_host_build}/gamedata CACHE PATH "The Linux build's install")

# The game's version, as its user agent and loading screen name it; the
# version resource and the manifest carry it in four parts.
set(korvanth_version 1.35)
set(korvanth_version_dotted 1.35.0.0)
set(korvanth_version_commas 1,35,0,0)

# korvanth_windows_executable(<target>): the GUI subsystem, WinMain from SDL's
# main header, icon resource 1 (the window's large and small icons), the
# version resource (the maker's name as the settings folder has it) and the
# manifest (cmake/windows/korvanth.manifest: the Windows versions it was made
# for, and aware of each monitor's scale, so that a scaled desktop does not
# blur the window). It exports nothing (cmake/pion.cmake).
function(korvanth_windows_executable target)
  set(icon ${CMAKE_BINARY_DIR}/korvanth.ico)
  set(manifest ${CMAKE_BINARY_DIR}/korvanth.manifest)
  set(rc ${CMAKE_BINARY_DIR}/korvanth.rc)
  add_custom_command(OUTPUT ${icon} COMMAND ${KORVANTH_HOST_DEVDATA} --icon ${icon}
                     DEPENDS ${KORVANTH_HOST_DEVDATA} COMMENT "Drawing the icon")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/korvanth.manifest ${manifest} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/korvanth.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/app/entry_winmain.cpp ${rc})
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()

# korvanth_windows_package(<target>): build/windows/korvanth-win64.zip, the
# executable beside the install the data tool writes (without the stand-in
# site's files), in a folder "Korvanth" that plays wherever it is unpacked.
# The packed executable is stripped of its symbols and debug information
# (half its size); they stay in the build folder as korvanth.exe.debug,
# which the stripped one names in its debug link.
function(korvanth_windows_package target)
  set(install ${CMAKE_BINARY_DIR}/gamedata)
  set(zip ${CMAKE_BINARY_DIR}/korvanth-win64.zip)
  set(symbols ${CMAKE_BINARY_DIR}/${target}.exe.debug)
  add_custom_command(OUTPUT ${install}/data/korvanth.pac
                     COMMAND ${CMAKE_COMMAND} -DTOOL=${KORVANTH_HOST_DEVDATA} -DDIR=${install}
                             -DHOST_INSTALL=${KORVANTH_HOST_GAMEDATA}
                             -P ${PROJECT_SOURCE_DIR}/cmake/windows_install.cmake
                     DEPENDS ${KORVANTH_HOST_DEVDATA} ${PROJECT_SOURCE_DIR}/cmake/windows_install.cmake
                             ${PROJECT_SOURCE_DIR}/cmake/gamedata_stamp.cmake
                     COMMENT "Writing the install")
  add_custom_command(OUTPUT ${zip}
                     COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${target}> -DINSTALL=${install}
                             -DZIP=${zip} -DSTAGE=${CMAKE_BINARY_DIR}/package
                             -DOBJCOPY=${CMAKE_OBJCOPY}
                             -DSYMBOLS=${symbols}
                             -P ${PROJECT_SOURCE_DIR}/cmake/windows_package.cmake
                     BYPRODUCTS ${symbols}
                     DEPENDS ${target} ${install}/data/korvanth.pac ${PROJECT_SOURCE_DIR}/cmake/windows_package.cmake
                     COMMENT "Packing korvanth-win64.zip")
  add_custom_target(korvanth_package ALL DEPENDS ${zip})
endfunction()

# The system libraries of the platform files (the folder libraries take
# only targets): WinHTTP, the random device, Winsock.
add_library(Windows::system INTERFACE IMPORTED GLOBAL)
target_link_libraries(Windows::system INTERFACE winhttp bcrypt ws2_32)
