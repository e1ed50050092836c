#!/usr/bin/env bash
# Installs everything Tovenka needs to build, test, package and run, from Debian 12 packages
# (dpkg-dev, file, lintian, appstream, desktop-file-utils and man-db make and check the package).
# Safe to run again: it does nothing (and says nothing) when all is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-declarative-dev qt6-webengine-dev libqt6webenginecore6-bin libgl-dev
  libturbojpeg0-dev nlohmann-json3-dev libcli11-dev liberfa-dev libgeographiclib-dev libgdal-dev libboost-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox fonts-ipafont-gothic qt6-translations-l10n python3
  dpkg-dev file lintian appstream desktop-file-utils man-db procps
)
# npm fetches Leaflet for the map pages at build time; a Node.js that brings its own npm will do.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
