# The release (make dist): the tracked tree of HEAD as velmorin-temps-VERSION.tar.gz, its
# checksum beside it in sha256sum's form, and the Homebrew formula for that tarball.
# cmake -DSOURCE=<checkout> -DDIST_DIR=<folder> -DFORMULA_DIR=<folder> -DHOMEPAGE=<url>
#       -DDIST_URL=<url of the folder the tarball is published in> -P tools/dist.cmake
# The version is project()'s in CMakeLists.txt. HOMEPAGE and DIST_URL may hold @VERSION@.
# Two runs on the same commit write the same bytes: git archive lists the tree in its own
# order, owner and group 0 (root), every time the commit's, and gzip -n writes no name or time.
cmake_minimum_required(VERSION 3.20)
foreach(var SOURCE DIST_DIR FORMULA_DIR HOMEPAGE DIST_URL)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "dist: ${var} not given")
  endif()
endforeach()
get_filename_component(SOURCE "${SOURCE}" REALPATH)
get_filename_component(DIST_DIR "${DIST_DIR}" ABSOLUTE BASE_DIR "${SOURCE}")
get_filename_component(FORMULA_DIR "${FORMULA_DIR}" ABSOLUTE BASE_DIR "${SOURCE}")

file(STRINGS "${SOURCE}/CMakeLists.txt" line REGEX "^project\\(velmorin-temps VERSION ")
if(NOT line MATCHES "^project\\(velmorin-temps VERSION ([0-9]+(\\.[0-9]+)*)[ )]")
  message(FATAL_ERROR "dist: no version in the project() line of ${SOURCE}/CMakeLists.txt")
endif()
set(VERSION "${CMAKE_MATCH_1}")

execute_process(COMMAND git -C "${SOURCE}" rev-parse --show-toplevel
                RESULT_VARIABLE rc OUTPUT_VARIABLE top ERROR_VARIABLE err
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(rc EQUAL 0)
  get_filename_component(top "${top}" REALPATH)
endif()
if(NOT rc EQUAL 0 OR NOT top STREQUAL SOURCE)
  message(FATAL_ERROR "dist: ${SOURCE} is not the top of a git checkout: the tarball is "
                      "made of its tracked files ${err}")
endif()
execute_process(COMMAND git -C "${SOURCE}" status --porcelain --untracked-files=no
                OUTPUT_VARIABLE changed)
if(changed)
  message(WARNING "dist: uncommitted changes are not in the tarball, which holds HEAD:\n${changed}")
endif()

set(name velmorin-temps-${VERSION})
set(tarball "${DIST_DIR}/${name}.tar.gz")
file(MAKE_DIRECTORY "${DIST_DIR}" "${FORMULA_DIR}")
# tar.umask 0022: files 0644 and programs 0755, whatever the umask of the checkout.
execute_process(
  COMMAND git -C "${SOURCE}" -c tar.umask=0022 archive --format=tar --prefix=${name}/ HEAD
  COMMAND gzip -n -9
  OUTPUT_FILE "${tarball}" RESULTS_VARIABLE rc)
if(NOT rc STREQUAL "0;0")
  file(REMOVE "${tarball}")
  message(FATAL_ERROR "dist: git archive | gzip failed: ${rc}")
endif()
file(SHA256 "${tarball}" sha256)
file(WRITE "${tarball}.sha256" "${sha256}  ${name}.tar.gz\n")

string(REPLACE "@VERSION@" "${VERSION}" HOMEPAGE "${HOMEPAGE}")
string(REPLACE "@VERSION@" "${VERSION}" DIST_URL "${DIST_URL}")
string(REGEX REPLACE "/+$" "" DIST_URL "${DIST_URL}")
set(URL "${DIST_URL}/${name}.tar.gz")
set(HEAD "${HOMEPAGE}.git")
set(SHA256 "${sha256}")
configure_file("${SOURCE}/tools/velmorin-temps.rb.in" "${FORMULA_DIR}/velmorin-temps.rb" @ONLY)
message(STATUS "dist: ${tarball}, ${tarball}.sha256, ${FORMULA_DIR}/velmorin-temps.rb")
