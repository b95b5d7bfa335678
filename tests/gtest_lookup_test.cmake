# A GoogleTest installed after the first configure is found by the next build, without a clean:
# the project is configured where no GoogleTest can be found (every package, header and library
# lookup confined to an empty root) and built once; then a GoogleTest package appears in that
# root, and the next build must configure again and take it.
# cmake -DSOURCE=<source dir> -DWORK=<scratch dir> -DGENERATOR=... -DMAKE_PROGRAM=...
#       -DC_COMPILER=... -DCXX_COMPILER=... -P
file(REMOVE_RECURSE ${WORK})
set(root ${WORK}/root)
set(build ${WORK}/build)
file(MAKE_DIRECTORY ${root})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: status ${rc}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run("configure" ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_C_COMPILER=${C_COMPILER}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_FIND_ROOT_PATH=${root}
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY
    -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY)
if(NOT out MATCHES "Tests left out: GoogleTest not found")
  message(FATAL_ERROR "GoogleTest found in an empty root:\n${out}")
endif()
run("the first build" ${CMAKE_COMMAND} --build ${build} --target velmorin_profile googletest-lookup)

# Installed: a package of that name, whose targets are enough to configure the tests.
set(package ${root}/usr/lib/cmake/GTest)
file(WRITE ${package}/GTestConfig.cmake
  "add_library(GTest::gtest INTERFACE IMPORTED)\nadd_library(GTest::gtest_main INTERFACE IMPORTED)\n")
run("the next build" ${CMAKE_COMMAND} --build ${build} --target velmorin_profile)
file(STRINGS ${build}/CMakeCache.txt found REGEX "^GTest_DIR:")
if(NOT found STREQUAL "GTest_DIR:PATH=${package}" OR NOT EXISTS ${build}/tests/CTestTestfile.cmake)
  message(FATAL_ERROR "the next build did not find GoogleTest (${found}):\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
