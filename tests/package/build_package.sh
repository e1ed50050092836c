#!/bin/sh
# Builds the Debian package from the build tree with CPack and unpacks it for the other checks:
#   build_package.sh CPACK BUILD_TREE OUT FILE_NAME
set -eu
cpack=$1 build=$2 out=$3 name=$4
rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out"
[ -f "$out/$name" ] || { echo "CPack wrote no $name:" >&2; ls "$out" >&2; exit 1; }
dpkg-deb -x "$out/$name" "$out/root"
