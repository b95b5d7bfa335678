# Apple Silicon only: the SMC keys and HID services the plugin reads are those of Apple's arm64
# chips. Included before project(), where the compilers are chosen: with no architecture given
# (neither the variable nor CMake's environment variable of that name), arm64, also from a
# shell under Rosetta (for which CMake would take x86_64 as the host's).
if(CMAKE_HOST_APPLE AND NOT CMAKE_OSX_ARCHITECTURES)
  set(architectures arm64)
  if(NOT "$ENV{CMAKE_OSX_ARCHITECTURES}" STREQUAL "")
    set(architectures "$ENV{CMAKE_OSX_ARCHITECTURES}")
  endif()
  set(CMAKE_OSX_ARCHITECTURES "${architectures}" CACHE STRING
      "Architectures of the macOS build: arm64 only" FORCE)
endif()

# After project(), for the build against the real machine: any other architecture, or a list of
# them, ends the configure with one line that says why.
function(vt_require_arm64)
  if(NOT CMAKE_OSX_ARCHITECTURES STREQUAL "arm64")
    message(FATAL_ERROR "CMAKE_OSX_ARCHITECTURES is \"${CMAKE_OSX_ARCHITECTURES}\", but velmorin-temps reads the SMC keys and HID services of Apple Silicon and is built for arm64 only: leave CMAKE_OSX_ARCHITECTURES unset or set it to arm64")
  endif()
endfunction()
