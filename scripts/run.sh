#!/usr/bin/env bash
# Builds Tovenka (release tree in build/) and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build
# The embedded browser's sandbox cannot start as root.
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1
exec build/src/app/tovenka "$@"
