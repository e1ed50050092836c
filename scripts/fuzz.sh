#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and UBSan on) and runs one.
#
#   bash scripts/fuzz.sh TARGET [SECONDS]     e.g. bash scripts/fuzz.sh split_fields 300
#   bash scripts/fuzz.sh --merge TARGET       shrinks the corpus to the inputs that add coverage
#   bash scripts/fuzz.sh --list
#
# A target is a file <name>_fuzz.cpp under tests/ with its corpus in corpus/<name>/ beside it;
# new inputs that libFuzzer finds are added to that corpus. The core library is built once
# with clang in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(find tests -name '*_fuzz.cpp' | sort)
if [[ ${1:-} == "--list" || $# -lt 1 ]]; then
  for s in "${sources[@]}"; do basename "$s" _fuzz.cpp; done
  [[ $# -lt 1 ]] && { echo "usage: $0 TARGET [SECONDS]" >&2; exit 2; }
  exit 0
fi
merge=0
if [[ $1 == "--merge" ]]; then
  merge=1
  shift
fi
target=$1
seconds=${2:-60}
source=""
for s in "${sources[@]}"; do [[ $(basename "$s" _fuzz.cpp) == "$target" ]] && source=$s; done
[[ -n $source ]] || { echo "no fuzz target $target (try --list)" >&2; exit 2; }

# clang and its libFuzzer runtime, from Debian's packages when missing.
if ! command -v clang++ >/dev/null || ! find /usr/lib/llvm-*/lib/clang -name 'libclang_rt.fuzzer-*.a' 2>/dev/null | grep -q .; then
  sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi

build=build-fuzz
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags -fsanitize=fuzzer-no-link" \
  -DTOVENKA_WITH_QT=OFF -DTOVENKA_BUILD_TESTS=OFF -DTOVENKA_BUILD_BENCH=OFF >/dev/null
# The computation libraries, in link order (each after those that use it).
libraries=(library web alignment terrain astro app base)
cmake --build "$build" --target "${libraries[@]/#/tovenka_}" >/dev/null

binary=$build/fuzz/$target
mkdir -p "$build/fuzz"
# shellcheck disable=SC2086
archives=()
for l in "${libraries[@]}"; do archives+=("$build/src/$l/libtovenka_$l.a"); done
clang++ -std=c++20 $flags -fsanitize=fuzzer -Isrc "$source" "${archives[@]}" -o "$binary"

corpus=$(dirname "$source")/corpus/$target
mkdir -p "$corpus"
if [[ $merge -eq 1 ]]; then
  merged=$(mktemp -d)
  "$binary" -merge=1 -max_len=8192 -timeout=10 "$merged" "$corpus"
  echo "corpus $corpus: $(find "$corpus" -type f | wc -l) inputs merged into $(find "$merged" -type f | wc -l)"
  find "$corpus" -type f -delete
  cp "$merged"/* "$corpus"/
  rm -rf "$merged"
  exit 0
fi
echo "fuzzing $target for $seconds s (corpus $corpus)"
"$binary" -max_total_time="$seconds" -max_len=8192 -timeout=10 "$corpus"
