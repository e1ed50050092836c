#!/usr/bin/env bash
# Builds Tovenka and starts it. Until the window lands, this shows the command-line tool on a
# demo viewpoint (Lake Tanuki's camp site).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build >/dev/null
cli=build/src/cli/tovenka-cli
echo "Summit seen from Lake Tanuki (35.3459 N, 138.5584 E, 669 m):"
"$cli" geometry 35.3459 138.5584 669 35.362766 138.73079 3776
echo "Sunrise and sunset there today:"
"$cli" sunrise "$(date +%Y/%m/%d)" 35.3459 138.5584 669
