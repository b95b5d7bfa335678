# Writes the man page for one install: the version and the installed paths filled in.
# Included by the install step, or run as cmake -DVT_MAN_IN=... -P man_page.cmake, with
#   VT_MAN_IN, VT_MAN_OUT  the page's source (velmorin-temps.1.in) and the page to write
#   VT_VERSION             the project's version
#   VT_PREFIX              the installation prefix
#   VT_BINDIR, VT_DOCDIR, VT_DATADIR   the program's, the documents' and the data's folders,
#                          relative to VT_PREFIX or absolute
#   VT_STANDIN             true when the build emulates a Mac and installs the profiles
# Source lines that begin with @EMULATED@ are kept only when VT_STANDIN is true.
foreach(dir BINDIR DOCDIR DATADIR)
  if(IS_ABSOLUTE "${VT_${dir}}")
    set(path "${VT_${dir}}")
  else()
    set(path "${VT_PREFIX}/${VT_${dir}}")
  endif()
  # A minus sign in a path is \- in roff, so that it copies as the character typed.
  string(REPLACE "-" "\\-" ${dir} "${path}")
endforeach()
set(VERSION "${VT_VERSION}")

file(READ "${VT_MAN_IN}" page)
if(VT_STANDIN)
  string(REPLACE "@EMULATED@" "" page "${page}")
else()
  string(REGEX REPLACE "@EMULATED@[^\n]*\n" "" page "${page}")
endif()
string(CONFIGURE "${page}" page @ONLY)
file(WRITE "${VT_MAN_OUT}" "${page}")
