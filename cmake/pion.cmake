# The duel's WebRTC stack on Windows: pion, built with Debian's Go from
# Debian's packaged Go sources (/usr/share/gocode) into a C archive for
# windows/amd64, offline and in GOPATH mode. The GOPATH is a folder of links
# made here: Debian's sources, plus the paths GOPATH mode does not find by
# itself (the /vN import paths of pion's modules, and x/sys/windows, which
# Debian's golang-golang-x-sys-dev leaves out: tools/setup.sh takes it from
# the same version's source package).
find_program(KORVANTH_GO go REQUIRED)
set(KORVANTH_GOCODE /usr/share/gocode/src CACHE PATH "Debian's packaged Go sources")
set(KORVANTH_GO_XSYS /opt/korvanth-go-xsys/current CACHE PATH "Folder that holds golang.org/x/sys/windows as windows/")
if(NOT EXISTS ${KORVANTH_GOCODE}/github.com/pion/webrtc/go.mod)
  message(FATAL_ERROR "pion's sources not found in ${KORVANTH_GOCODE}; run tools/setup.sh")
endif()
if(NOT EXISTS ${KORVANTH_GO_XSYS}/windows/syscall_windows.go)
  message(FATAL_ERROR "golang.org/x/sys/windows not found in ${KORVANTH_GO_XSYS}; run tools/setup.sh")
endif()

set(gopath ${CMAKE_BINARY_DIR}/gopath)
# pion/<name>/vN -> pion/<name>, for the modules whose sources sit without
# their major version.
foreach(module sdp/v3 transport/v2 udp/v2 webrtc/v3)
  get_filename_component(name ${module} DIRECTORY)
  file(MAKE_DIRECTORY ${gopath}/src/github.com/pion/${name})
  file(CREATE_LINK ${KORVANTH_GOCODE}/github.com/pion/${name} ${gopath}/src/github.com/pion/${module} SYMBOLIC)
endforeach()
# x/sys whole in one place: its packages import its internal ones.
file(MAKE_DIRECTORY ${gopath}/src/golang.org/x/sys)
file(GLOB xsys RELATIVE ${KORVANTH_GOCODE}/golang.org/x/sys ${KORVANTH_GOCODE}/golang.org/x/sys/*)
foreach(entry IN LISTS xsys)
  file(CREATE_LINK ${KORVANTH_GOCODE}/golang.org/x/sys/${entry} ${gopath}/src/golang.org/x/sys/${entry} SYMBOLIC)
endforeach()
file(CREATE_LINK ${KORVANTH_GO_XSYS}/windows ${gopath}/src/golang.org/x/sys/windows SYMBOLIC)
file(MAKE_DIRECTORY ${gopath}/src/korvanth)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/online/pion ${gopath}/src/korvanth/pion SYMBOLIC)

set(archive ${CMAKE_BINARY_DIR}/pion/libkorvanth_pion.a)
file(GLOB glue CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/online/pion/*.go)
add_custom_command(
  OUTPUT ${archive}
  COMMAND ${CMAKE_COMMAND} -E env GOPATH=${gopath}:/usr/share/gocode GO111MODULE=off GOFLAGS= GOPROXY=off
          GOCACHE=${CMAKE_BINARY_DIR}/go-cache GOOS=windows GOARCH=amd64 CGO_ENABLED=1 CC=${CMAKE_C_COMPILER}
          ${KORVANTH_GO} build -buildmode=c-archive -trimpath -o ${archive} korvanth/pion
  # cgo marks each exported function (and a dummy of its own) for the export
  # table of a DLL, in .drectve sections that hold nothing else; the game is
  # one executable that exports nothing, and C calls them by their symbols.
  COMMAND ${CMAKE_OBJCOPY} --remove-section=.drectve ${archive}
  DEPENDS ${glue}
  COMMENT "Building pion into a C archive"
  VERBATIM)
add_custom_target(korvanth_pion_archive DEPENDS ${archive})
add_library(Pion::pion STATIC IMPORTED GLOBAL)
set_target_properties(Pion::pion PROPERTIES IMPORTED_LOCATION ${archive}
                      INTERFACE_LINK_LIBRARIES "ws2_32;winmm;ntdll;iphlpapi;bcrypt")
add_dependencies(Pion::pion korvanth_pion_archive)
