#!/bin/sh
# The Debian package as the README builds it (a Release build, then cpack)
# through lintian, which must report no error and no warning, and its
# program through hardening-check. Skipped (exit 77) where either tool is
# missing: they come with the packages lintian and devscripts.
# Usage: check_package_lint.sh SOURCE_DIR SCRATCH_DIR
set -eu
source_dir=$1
scratch=$2

for tool in lintian hardening-check readelf; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (tools/install-test-deps.sh installs it)"
        exit 77
    fi
done

rm -rf "$scratch"
mkdir -p "$scratch"
build="$scratch/build-deb"
cmake -S "$source_dir" -B "$build" -DTARV_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >"$scratch/configure.log"
cmake --build "$build" -j 4 >"$scratch/build.log"
(cd "$build" && cpack -G DEB >"$scratch/cpack.log")
deb=$(ls "$build"/tarv_*.deb)

# Lintian warns when it runs as root (as CI does) unless told that is meant.
as_root=""
[ "$(id -u)" -ne 0 ] || as_root="--allow-root"
echo "lintian $deb:"
lintian $as_root --fail-on error,warning "$deb"

dpkg-deb -x "$deb" "$scratch/root"
program="$scratch/root/usr/bin/tarv"

# Control-flow protection shows only when every object linked carries the
# IBT and SHSTK marks, the C library's start files too. Where those lack
# them, no program built here can pass that line: then tarv's own objects
# must carry the marks, and hardening-check is asked for the rest.
start_files=$(c++ -print-file-name=Scrt1.o)
skip=""
if ! readelf -n "$start_files" | grep -q "x86 feature: IBT, SHSTK"; then
    case "$(uname -m)" in
        x86_64 | i?86)
            for library in "$build"/libtarv_*.a; do
                objects=$(ar t "$library" | wc -l)
                marked=$(readelf -n "$library" | grep -c "x86 feature: IBT, SHSTK" || true)
                if [ "$objects" -ne "$marked" ]; then
                    echo "$library: $marked of $objects objects carry the IBT and SHSTK marks"
                    exit 1
                fi
            done
            echo "$start_files carries no IBT/SHSTK mark: control-flow protection checked on tarv's own objects"
            ;;
    esac
    skip="--nocfprotection"
fi
hardening-check $skip "$program"
