#!/bin/sh
# clang-tidy over the sources of src/ that the build compiles (its compile_commands.json, so
# only the files of that platform), without clang-tidy's chatter: the findings, then one
# verdict line. Exit status 1 on findings or when clang-tidy itself fails.
# tools/lint.sh BUILD_DIR
set -u
build=${1:-build}
db=$build/compile_commands.json
if ! command -v clang-tidy >/dev/null 2>&1; then
  echo "lint: clang-tidy not found (Debian: apt install clang-tidy; macOS: brew install llvm, then put \$(brew --prefix llvm)/bin on the PATH)"
  exit 1
fi
if [ ! -f "$db" ]; then
  echo "lint: no $db; configure the build first"
  exit 1
fi
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
files=$(sed -n 's/^ *"file": *"\(.*\)",\{0,1\} *$/\1/p' "$db" | grep "^$source_dir/src/" | sort -u)
count=$(printf '%s\n' "$files" | grep -c .)
if [ "$count" -eq 0 ]; then
  echo "lint: no sources of src/ in $db"
  exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# shellcheck disable=SC2086 # one word per file; our paths have no spaces
clang-tidy -p "$build" --quiet $files >"$log" 2>&1
status=$?
grep -Ev '^[0-9]+ (warning|error)s? (and [0-9]+ (warning|error)s? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter=|^Use -system-headers' "$log"
findings=$(grep -cE ': (warning|error): ' "$log")
if [ "$findings" -gt 0 ]; then
  echo "lint: $findings findings in $count files"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "lint: clang-tidy failed (status $status) on $count files"
  exit 1
fi
echo "lint: clean ($count files)"
