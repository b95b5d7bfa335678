# Writes the man page for one install: the version and the installed paths filled in.
# Included by the install step, or run as cmake -DVT_MAN_IN=... -P man_page.cmake, with
#   VT_MAN_IN, VT_MAN_OUT  the page's source (velmorin-temps.1.in) and the page to write
#   VT_VERSION             the project's version
#   VT_PREFIX              the installation prefix (under Homebrew its opt link: the prefix
#                          the page names)
#   VT_BINDIR, VT_DOCDIR, VT_DATADIR, VT_STATEDIR   the program's, the documents', the data's
#                          and the variable files' folders, relative to VT_PREFIX or absolute
#   VT_STANDIN             true when the build emulates a Mac and installs the profiles
#   VT_HOMEBREW            true when Homebrew installs it (the formula's service block is the
#                          launchd agent: the example agent is not installed)
# Source lines that begin with @EMULATED@ are kept only when VT_STANDIN is true, those that
# begin with @HOMEBREW@ only when VT_HOMEBREW is true, and those that begin with @AGENT@
# only when it is not.
foreach(dir BINDIR DOCDIR DATADIR STATEDIR)
  if(IS_ABSOLUTE "${VT_${dir}}")
    set(path "${VT_${dir}}")
  else()
    set(path "${VT_PREFIX}/${VT_${dir}}")
  endif()
  # A minus sign in a path is \- in roff, so that it copies as the character typed.
  string(REPLACE "-" "\\-" ${dir} "${path}")
endforeach()
set(VERSION "${VT_VERSION}")
# Where the exporter's launchd agent (the example one, or Homebrew's service) sends its output.
set(LOGFILE "${STATEDIR}/log/velmorin\\-temps\\-exporter.log")

file(READ "${VT_MAN_IN}" page)
set(keep_EMULATED "${VT_STANDIN}")
set(keep_HOMEBREW "${VT_HOMEBREW}")
if(VT_HOMEBREW)
  set(keep_AGENT OFF)
else()
  set(keep_AGENT ON)
endif()
foreach(marker EMULATED HOMEBREW AGENT)
  if(keep_${marker})
    string(REPLACE "@${marker}@" "" page "${page}")
  else()
    string(REGEX REPLACE "@${marker}@[^\n]*\n" "" page "${page}")
  endif()
endforeach()
string(CONFIGURE "${page}" page @ONLY)
file(WRITE "${VT_MAN_OUT}" "${page}")
