# The sources form a straight stack: each folder below src/ includes only itself and the folders
# beneath it, so that readings go down into the table and the report reads them from above.
#
#   plugin    the process: may include everything but the recorder
#   record    the recorder, beside the plugin: record, sources, profile, platform
#   report    the reply: report, table, sources, platform
#   sources   the SMC and HID readers: sources, table, platform
#   table     the sensor table and its groups: table only
#   platform  the system calls (and the stand-in Mac): platform, profile
#   profile   writing machine profiles: profile only
#   exporter  the Prometheus exporter, a host of its own: exporter, and platform for the names
#             of the machine it runs on (it reaches the plugin through the protocol alone)
#
# Every #include "..." in src/ is resolved as the compiler does (beside the including file
# first, then below src/); a file it may not include, one outside src/, one that does not
# exist or a folder not in the stack fails the test with file and line.
# The headers the build writes (the version, the exporter's revision) include nothing and may be
# included anywhere.
# cmake -DSRC=<src directory> -P layers_test.cmake

cmake_minimum_required(VERSION 3.20)

set(allowed_plugin plugin report sources table platform)
set(allowed_record record sources profile platform)
set(allowed_report report table sources platform)
set(allowed_sources sources table platform)
set(allowed_table table)
set(allowed_platform platform profile)
set(allowed_profile profile)
set(allowed_exporter exporter platform)
set(generated version.h build_revision.h)

if(NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "SRC=${SRC} is not a directory")
endif()
get_filename_component(src "${SRC}" REALPATH)

# The folder below src/ that path (absolute) lies in, or "" for src/ itself and outside it.
function(layer_of path out)
  file(RELATIVE_PATH rel "${src}" "${path}")
  if(rel MATCHES "^\\.\\./" OR NOT rel MATCHES "/")
    set(${out} "" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" top "${rel}")
    set(${out} "${top}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false "${src}/*.h" "${src}/*.c" "${src}/*.cpp"
     "${src}/*.mm")
list(SORT files)

set(faults "")
set(checked 0)
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown "${src}" "${file}")
  set(shown "src/${shown}")
  layer_of("${file}" from)
  get_filename_component(dir "${file}" DIRECTORY)

  # One list element per line. Brackets, semicolons and backslashes would change how CMake
  # splits a list; none of them belongs in an include's file name.
  file(READ "${file}" text)
  string(REGEX REPLACE "[][;\\\\\r]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    math(EXPR checked "${checked} + 1")
    set(where "${shown}:${number}")

    if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
      get_filename_component(target "${dir}/${name}" REALPATH)
    elseif(EXISTS "${src}/${name}" AND NOT IS_DIRECTORY "${src}/${name}")
      get_filename_component(target "${src}/${name}" REALPATH)
    elseif(name IN_LIST generated)
      continue() # written by the build (the version), below every folder
    else()
      list(APPEND faults "${where}: \"${name}\" is no file of src/")
      continue()
    endif()
    layer_of("${target}" to)
    file(RELATIVE_PATH target_shown "${src}" "${target}")

    if(from STREQUAL "" OR NOT DEFINED allowed_${from})
      list(APPEND faults "${where}: the folder of this file has no place in the stack")
    elseif(to STREQUAL "")
      list(APPEND faults "${where}: \"${name}\" lies outside the folders of src/")
    elseif(NOT to IN_LIST allowed_${from})
      string(REPLACE ";" ", " may "${allowed_${from}}")
      list(APPEND faults
           "${where}: ${from}/ may not include ${target_shown} (${from}/ may include: ${may})")
    endif()
  endforeach()
endforeach()

# A wrong SRC, or a reader that matched nothing, must not pass as a clean stack.
if(checked EQUAL 0)
  message(FATAL_ERROR "no #include \"...\" found below ${src}")
endif()
if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " faults "${faults}")
  message(FATAL_ERROR "${count} include(s) against the stack:\n  ${faults}")
endif()
list(LENGTH files nfiles)
message(STATUS "${checked} includes in ${nfiles} files keep to the stack")
