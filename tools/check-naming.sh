#!/bin/sh
# Checks the one naming convention of editor/ (its rooms), console/ and platform/ (the
# rules are in .clang-tidy) with clang-tidy over the compile database of a
# configured build; fails on any name that breaks it.
# Usage: tools/check-naming.sh [build dir]   (default: build)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "check-naming: no $build/compile_commands.json: configure the build first" >&2
    exit 1
fi
root=$(pwd)
# Only the naming check runs, so a whole pass takes seconds.
run-clang-tidy -quiet -p "$build" -j "${JOBS:-$(nproc)}" "^$root/(editor/[a-z]+|console|platform)/[^/]+\.cpp\$"
