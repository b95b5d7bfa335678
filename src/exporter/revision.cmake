# Writes the exporter's build_revision.h: the commit of the checkout the build is made in
# ("unknown" outside one: a source archive, also one unpacked inside another repository, whose
# top level differs) and the compiler. Run at every build, so that a commit, a rebase or a
# merge since the configuration is what the label names; the header is written only when it
# changes, so that nothing is compiled again otherwise.
# cmake -DSOURCE=<project source> -DOUT=<header> -DCOMPILER=<id and version> -DGIT=<git or ""> -P revision.cmake
set(revision unknown)
if(GIT)
  execute_process(COMMAND ${GIT} rev-parse --show-toplevel HEAD WORKING_DIRECTORY ${SOURCE}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0)
    string(REPLACE "\n" ";" out "${out}")
    list(GET out 0 top)
    list(GET out -1 head)
    get_filename_component(top "${top}" REALPATH)
    get_filename_component(source "${SOURCE}" REALPATH)
    if(top STREQUAL source AND head MATCHES "^[0-9a-f]+$")
      set(revision "${head}")
    endif()
  endif()
endif()
set(text "#pragma once\n#define VELMORIN_TEMPS_REVISION \"${revision}\"\n#define VELMORIN_TEMPS_COMPILER \"${COMPILER}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
