# Installs the build tree into a fresh prefix as `make install` does (--strip) and checks what
# a user gets there: the layout, a stripped program that answers, links between the installed
# documents that resolve, and a man page whose paths exist.
# cmake -DBUILD=<build dir> -DPREFIX=<scratch prefix> -DSTANDIN=<ON|OFF> -DVERSION=<version>
#       [-DEXPORTER=<ON|OFF>] -P install_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --strip
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(doc share/doc/velmorin-temps)
set(expected
  bin/velmorin-temps
  bin/velmorin-temps-record
  share/man/man1/velmorin-temps.1
  share/man/man1/velmorin-temps-record.1
  ${doc}/README.md
  ${doc}/CHANGELOG.md
  ${doc}/LICENSE
  ${doc}/docs/protocol.md
  ${doc}/docs/reliability.md
  ${doc}/docs/performance.md
  ${doc}/docs/runbook.md
  ${doc}/docs/schema/reply.schema.json
  ${doc}/docs/schema/handshake.schema.json
  ${doc}/examples/host.py
  ${doc}/profiles/README.md
  ${doc}/profiles/NOTICE
  share/velmorin-temps/prometheus/velmorin-temps.rules.yml
  share/velmorin-temps/prometheus/agent.yml
  share/velmorin-temps/grafana/velmorin-temps.json)
set(profiles
  share/velmorin-temps/profiles/example-with-fans.profile
  share/velmorin-temps/profiles/macbook-air-m1.profile
  share/velmorin-temps/profiles/macbook-air-m2.profile
  share/velmorin-temps/profiles/macbook-pro-16-m4-max.profile
  share/velmorin-temps/profiles/NOTICE)
list(APPEND expected ${doc}/docs/fleet-scaling.md) # a fleet past one server
set(pages velmorin-temps velmorin-temps-record)
set(programs ${PREFIX}/bin/velmorin-temps ${PREFIX}/bin/velmorin-temps-record)
set(exporter ${PREFIX}/bin/velmorin-temps-exporter)
set(plist ${PREFIX}/share/velmorin-temps/org.velmorin-temps.exporter.plist)
if(EXPORTER)
  list(APPEND expected bin/velmorin-temps-exporter share/man/man1/velmorin-temps-exporter.1
       share/velmorin-temps/org.velmorin-temps.exporter.plist)
  list(APPEND pages velmorin-temps-exporter)
  list(APPEND programs ${exporter})
elseif(EXISTS ${exporter})
  message(FATAL_ERROR "the exporter is installed by a build that did not build it")
endif()
if(STANDIN)
  list(APPEND expected ${profiles})
else()
  foreach(f ${profiles})
    if(EXISTS ${PREFIX}/${f})
      message(FATAL_ERROR "installed by a build that does not emulate a Mac: ${f}")
    endif()
  endforeach()
endif()
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Stripped: no symbol table on Linux; on macOS only the symbols the loader needs.
set(exe ${PREFIX}/bin/velmorin-temps)
set(recorder ${PREFIX}/bin/velmorin-temps-record)
find_program(READELF readelf)
find_program(NM nm)
foreach(program ${programs})
  if(CMAKE_HOST_APPLE AND NM)
    execute_process(COMMAND ${NM} ${program} OUTPUT_VARIABLE symbols ERROR_QUIET)
    if(symbols MATCHES "smc_open")
      message(FATAL_ERROR "${program} is not stripped (nm shows smc_open)")
    endif()
  elseif(NOT CMAKE_HOST_APPLE AND READELF)
    execute_process(COMMAND ${READELF} -S ${program} OUTPUT_VARIABLE sections)
    if(sections MATCHES "\\.symtab" OR sections MATCHES "\\.debug_")
      message(FATAL_ERROR "${program} is not stripped:\n${sections}")
    endif()
  else()
    message(STATUS "strip not checked: no readelf or nm")
  endif()
endforeach()

# Every relative link [text](target) of every installed Markdown file leads to an installed
# file or folder. Links in fenced code blocks and in code spans are not links.
string(ASCII 1 semi)
string(ASCII 2 open)
string(ASCII 3 close)
file(GLOB_RECURSE documents ${PREFIX}/*.md)
set(broken "")
foreach(md ${documents})
  get_filename_component(dir ${md} DIRECTORY)
  file(READ ${md} text)
  # As a list of lines, with the characters a CMake list treats specially put aside.
  string(REPLACE ";" "${semi}" text "${text}")
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(fenced FALSE)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^ *(```|~~~)")
      if(fenced)
        set(fenced FALSE)
      else()
        set(fenced TRUE)
      endif()
      continue()
    endif()
    if(fenced)
      continue()
    endif()
    string(REGEX REPLACE "`[^`]*`" "" line "${line}")
    string(REGEX MATCHALL "${open}[^${close}]*${close}\\([^)]*\\)" links "${line}")
    foreach(link IN LISTS links)
      string(REGEX REPLACE ".*\\(([^)]*)\\)$" "\\1" target "${link}")
      string(REGEX REPLACE " .*" "" target "${target}") # a title after the target
      string(REGEX REPLACE "^<(.*)>$" "\\1" target "${target}")
      if(target MATCHES "^(https?|mailto):" OR target MATCHES "^#" OR target STREQUAL "")
        continue()
      endif()
      string(REGEX REPLACE "#.*" "" path "${target}")
      if(IS_ABSOLUTE "${path}" OR NOT EXISTS "${dir}/${path}")
        file(RELATIVE_PATH where ${PREFIX} ${md})
        string(APPEND broken "\n  ${where}:${number}: ${target}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "links of installed documents that lead to nothing installed:${broken}")
endif()

# The man pages: this version, no placeholder left, and every path they name under the prefix
# exists (a path ending in / a folder).
string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" prefix_pattern "${PREFIX}")
foreach(name ${pages})
  file(READ ${PREFIX}/share/man/man1/${name}.1 page)
  string(REPLACE "\\-" "-" page "${page}")
  if(page MATCHES "@[A-Z]+@")
    message(FATAL_ERROR "the installed ${name}.1 keeps a placeholder: ${CMAKE_MATCH_0}")
  endif()
  if(NOT page MATCHES "(^|\n)\\.TH [^\n]*\"velmorin-temps ${VERSION}\"")
    message(FATAL_ERROR "the installed ${name}.1's .TH line lacks version ${VERSION}")
  endif()
  string(REGEX MATCHALL "${prefix_pattern}/[^ \t\n\"',;)]*" paths "${page}")
  if(NOT paths)
    message(FATAL_ERROR "the installed ${name}.1 names no installed path")
  endif()
  foreach(path IN LISTS paths)
    string(REGEX REPLACE "[.]$" "" path "${path}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "the installed ${name}.1 names ${path}, which is not installed")
    endif()
  endforeach()
  if(name STREQUAL "velmorin-temps")
    string(FIND "${page}" "${PREFIX}/${doc}/docs/protocol.md" at)
    if(at LESS 0)
      message(FATAL_ERROR "the installed man page does not name ${PREFIX}/${doc}/docs/protocol.md")
    endif()
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=VELMORIN_TEMPS_TRACE
                  --unset=VELMORIN_TEMPS_SIMULATE
                  VELMORIN_TEMPS_MACHINE=${PREFIX}/share/velmorin-temps/profiles/example-with-fans.profile
                  ${exe} --once
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(handshake "{\"velmorin_plugin\":1,\"kind\":\"temperatures\",\"version\":\"${VERSION}\"}\n")
string(FIND "${out}" "${handshake}{\"ok\":true," at)
if(NOT rc EQUAL 0 OR NOT at EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the installed plugin misbehaved: status ${rc}\n${out}\n${err}")
endif()
# The installed recorder writes the machine: in an emulating build, the installed profile.
if(STANDIN)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=VELMORIN_TEMPS_TRACE
                    VELMORIN_TEMPS_MACHINE=${PREFIX}/share/velmorin-temps/profiles/example-with-fans.profile
                    ${recorder}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}" "\nsmc \"FNum\" \"ui8 \" 1 =2\n" at)
  if(NOT rc EQUAL 0 OR at LESS 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "the installed recorder misbehaved: status ${rc}\n${out}\n${err}")
  endif()
endif()
# The installed exporter answers, and the example launchd agent starts it where it is.
if(EXPORTER)
  execute_process(COMMAND ${exporter} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  string(FIND "${out}" "velmorin-temps-exporter, version ${VERSION} (branch: " at)
  if(NOT rc EQUAL 0 OR NOT at EQUAL 0 OR err)
    message(FATAL_ERROR "the installed exporter misbehaved: status ${rc}\n${out}\n${err}")
  endif()
  file(READ ${plist} text)
  if(NOT text MATCHES "<string>${prefix_pattern}/bin/velmorin-temps-exporter</string>"
     OR text MATCHES "@[A-Z]+@")
    message(FATAL_ERROR "the installed launchd agent does not start ${exporter}:\n${text}")
  endif()
  # It logs into the prefix, to a folder the install made.
  set(log "${PREFIX}/var/log/velmorin-temps-exporter.log")
  foreach(key StandardOutPath StandardErrorPath)
    if(NOT text MATCHES "<key>${key}</key>\n *<string>${prefix_pattern}/var/log/velmorin-temps-exporter\\.log</string>")
      message(FATAL_ERROR "the installed launchd agent's ${key} is not ${log}:\n${text}")
    endif()
  endforeach()
  if(NOT IS_DIRECTORY "${PREFIX}/var/log")
    message(FATAL_ERROR "the launchd agent logs to ${log}, but ${PREFIX}/var/log was not installed")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "installed layout complete and stripped, links and man page paths hold, "
               "installed plugin and recorder answer")
