# The executable needs nothing but the C library at run time: no libstdc++, libgcc_s or libm,
# which would cost every start time and resident memory.
# cmake -DREADELF=<readelf> -DEXE=<executable> -P libraries_test.cmake
execute_process(COMMAND ${READELF} -d ${EXE} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf -d ${EXE} failed: ${rc}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" entries "${out}")
if(NOT entries)
  message(FATAL_ERROR "no NEEDED entries in:\n${out}")
endif()
foreach(entry ${entries})
  string(REGEX REPLACE ".*\\[(.*)\\]" "\\1" library "${entry}")
  if(NOT library MATCHES "^libc\\.so\\.[0-9]+$")
    message(FATAL_ERROR "${EXE} needs ${library}; it should need only libc")
  endif()
endforeach()
