#!/bin/sh
# Installs, with apt-get, what building and testing tarv needs on Debian,
# but only the packages that are missing. Used by the README's test command
# and by .ci/run, which names the fuzzers' compiler as extra packages.
# Usage: tools/install-test-deps.sh [extra package ...]
set -eu

packages="cmake make g++ pkg-config libgtest-dev libvterm-dev libncurses-dev locales strace tmux groff-base lintian devscripts python3 jq $*"

missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *" installed") ;;
        *) missing="$missing $p" ;;
    esac
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "install-test-deps: these packages are missing and need root to install:$missing" >&2
    exit 1
fi

echo "install-test-deps: installing$missing" >&2
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update
# shellcheck disable=SC2086 # one word per package
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
