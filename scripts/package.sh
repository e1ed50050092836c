#!/usr/bin/env bash
# Builds the release tree in build/ (or the folder given as $1) and makes the Debian package
# tovenka_<version>_<architecture>.deb in it; prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
bash scripts/build.sh "$dir"
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/tovenka_*.deb
