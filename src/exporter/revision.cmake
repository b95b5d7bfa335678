# Writes the exporter's build_revision.h: the commit of the checkout the build is made in, its
# branch and the commit's date ("unknown" outside one: a source archive, also one unpacked
# inside another repository, whose top level differs) and the compiler. The build date is the
# commit's (or SOURCE_DATE_EPOCH's, where the packager sets it), not the clock's, so that two
# builds of one commit are the same program. Run at every build, so that a commit, a rebase or a
# merge since the configuration is what the label names; the header is written only when it
# changes, so that nothing is compiled again otherwise.
# cmake -DSOURCE=<project source> -DOUT=<header> -DCOMPILER=<id and version> -DGIT=<git or ""> -P revision.cmake
set(revision unknown)
set(branch unknown)
set(date unknown)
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
      execute_process(COMMAND ${GIT} rev-parse --abbrev-ref HEAD WORKING_DIRECTORY ${SOURCE}
                      OUTPUT_VARIABLE branch ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      execute_process(COMMAND ${GIT} log -1 --format=%ct HEAD WORKING_DIRECTORY ${SOURCE}
                      OUTPUT_VARIABLE date ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT branch MATCHES "^[A-Za-z0-9._/-]+$")
        set(branch unknown)
      endif()
    endif()
  endif()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(date "$ENV{SOURCE_DATE_EPOCH}")
endif()
if(date MATCHES "^[0-9]+$")
  set(ENV{SOURCE_DATE_EPOCH} "${date}")
  string(TIMESTAMP date "%Y%m%d-%H:%M:%S" UTC)
else()
  set(date unknown)
endif()
set(text "#pragma once\n#define VELMORIN_TEMPS_REVISION \"${revision}\"\n#define VELMORIN_TEMPS_COMPILER \"${COMPILER}\"\n#define VELMORIN_TEMPS_BRANCH \"${branch}\"\n#define VELMORIN_TEMPS_BUILD_DATE \"${date}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
