# Installs the build tree into a fresh prefix and checks the installed layout and program.
# cmake -DBUILD=<build dir> -DPREFIX=<scratch prefix> -P install_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
  bin/velmorin-temps
  share/velmorin-temps/profiles/example-with-fans.profile
  share/velmorin-temps/profiles/macbook-air-m1.profile
  share/velmorin-temps/profiles/macbook-air-m2.profile
  share/velmorin-temps/profiles/README.md
  share/man/man1/velmorin-temps.1
  share/doc/velmorin-temps/protocol.md
  share/doc/velmorin-temps/schema/reply.schema.json
  share/doc/velmorin-temps/schema/handshake.schema.json)
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env
                  VELMORIN_TEMPS_MACHINE=${PREFIX}/share/velmorin-temps/profiles/example-with-fans.profile
                  ${PREFIX}/bin/velmorin-temps --once
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(handshake "{\"velmorin_plugin\":1,\"kind\":\"temperatures\",\"version\":\"1.0\"}\n")
string(FIND "${out}" "${handshake}{\"ok\":true," at)
if(NOT rc EQUAL 0 OR NOT at EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the installed plugin misbehaved: status ${rc}\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "installed layout complete, installed plugin answers")
