# The version is the project's: in the handshake of the built plugin and in the man page.
# cmake -DEXE=<plugin> -DVERSION=<project version> -DSOURCE=<source tree> -DWORK=<scratch dir>
#       -P version_test.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=VELMORIN_TEMPS_MACHINE
                  --unset=VELMORIN_TEMPS_TRACE --unset=VELMORIN_TEMPS_SIMULATE ${EXE} --once
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --once: status ${rc}\n${out}")
endif()
if(NOT out MATCHES "^{\"velmorin_plugin\":1,\"kind\":\"temperatures\",\"version\":\"([^\"\n]*)\"}\n")
  message(FATAL_ERROR "no handshake line at the start of:\n${out}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the handshake says version ${CMAKE_MATCH_1}, the project ${VERSION}")
endif()

# The page as the install step writes it.
file(REMOVE_RECURSE ${WORK})
set(VT_MAN_IN ${SOURCE}/man/velmorin-temps.1.in)
set(VT_MAN_OUT ${WORK}/velmorin-temps.1)
set(VT_VERSION ${VERSION})
set(VT_PREFIX /usr/local)
set(VT_BINDIR bin)
set(VT_DOCDIR share/doc/velmorin-temps)
set(VT_DATADIR share/velmorin-temps)
set(VT_STANDIN ON)
include(${SOURCE}/man/man_page.cmake)
file(STRINGS ${VT_MAN_OUT} th REGEX "^\\.TH ")
if(NOT th MATCHES "\"velmorin-temps ${VERSION}\"")
  message(FATAL_ERROR "the man page's .TH line does not carry version ${VERSION}: ${th}")
endif()
file(READ ${VT_MAN_OUT} page)
string(FIND "${page}" "\"version\":\"${VERSION}\"}" at)
if(at LESS 0)
  message(FATAL_ERROR "the man page's handshake line does not carry version ${VERSION}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "version ${VERSION} in the handshake and the man page")
