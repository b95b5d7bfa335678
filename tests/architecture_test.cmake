# cmake/architecture.cmake, as a Mac runs it: the default arm64, and the refusal of any other
# architecture in one line. Each case in a cmake -P of its own, CMAKE_HOST_APPLE given.
# cmake -DSOURCE=<source tree> -DWORK=<scratch dir> -P architecture_test.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/case.cmake "
include(${SOURCE}/cmake/architecture.cmake)
message(STATUS \"architectures: \${CMAKE_OSX_ARCHITECTURES}\")
vt_require_arm64()
")
# host apple | architectures given | in the environment (-: none; + for the ; of a list) |
# status | what must be printed
set(cases
  "1|-|-|0|architectures: arm64"
  "1||-|0|architectures: arm64"
  "1|arm64|-|0|architectures: arm64"
  "1|x86_64|-|1|CMAKE_OSX_ARCHITECTURES is \"x86_64\", but velmorin-temps reads the SMC keys and HID services of Apple Silicon and is built for arm64 only"
  "1|arm64+x86_64|-|1|CMAKE_OSX_ARCHITECTURES is \"arm64+x86_64\", but"
  "1|-|x86_64|1|CMAKE_OSX_ARCHITECTURES is \"x86_64\", but"
  "1|-|arm64|0|architectures: arm64"
  "1|arm64|x86_64|0|architectures: arm64"
  "0|-|-|1|CMAKE_OSX_ARCHITECTURES is \"\", but")
set(failed "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" f "${case}")
  list(GET f 0 host)
  list(GET f 1 given)
  list(GET f 2 environment)
  list(GET f 3 status)
  list(GET f 4 want)
  string(REPLACE "+" ";" want "${want}")
  string(REPLACE "+" ";" architectures "${given}")
  set(arch_arg "-DCMAKE_OSX_ARCHITECTURES=${architectures}")
  if(given STREQUAL "-")
    set(arch_arg -DVT_NONE=1)
  endif()
  set(env_arg --unset=CMAKE_OSX_ARCHITECTURES)
  if(NOT environment STREQUAL "-")
    set(env_arg CMAKE_OSX_ARCHITECTURES=${environment})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env_arg}
                    ${CMAKE_COMMAND} -DCMAKE_HOST_APPLE=${host} "${arch_arg}" -P ${WORK}/case.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  # The refusal is one line (CMake wraps it in the report; the message itself has no break).
  string(REGEX REPLACE "[\n ]+" " " flat "${all}")
  string(FIND "${flat}" "${want}" at)
  if(NOT rc EQUAL status OR at LESS 0)
    string(APPEND failed "\n  host ${host}, given ${given}, environment ${environment}: status ${rc}, expected ${status} and \"${want}\":\n${all}")
  endif()
endforeach()
file(READ ${SOURCE}/cmake/architecture.cmake text)
if(NOT text MATCHES "message\\(FATAL_ERROR \"[^\n]*\"\\)\n")
  string(APPEND failed "\n  the refusal is not one line in cmake/architecture.cmake")
endif()
file(REMOVE_RECURSE ${WORK})
if(failed)
  message(FATAL_ERROR "architecture cases failed:${failed}")
endif()
message(STATUS "arm64 by default on a Mac, any other architecture refused in one line")
