#!/usr/bin/env bash
# The window of the unpacked package, started by two users of one machine (two homes): each
# starts with the six built-in viewpoints in their own data folder, a change to one library
# stays in it, and nothing is written into the program's folder, although the test, as root,
# could write there:
#   check_user_libraries.sh UNPACKED_ROOT
set -euo pipefail
root=$1
folder=$root/usr/lib/tovenka
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
before=$(ls -A "$folder")

# Ends the program that xvfb-run (process $1) runs; the X server goes when it has ended.
stop_window() {
  local program
  program=$(pgrep -P "$1" -x tovenka || true)
  [[ -n $program ]] && kill -TERM "$program"
  wait "$1" || true
}

# Starts the window as the user whose home is $1 and ends it once the start-up has drawn the
# first view (the mini-map's page is then written; offline it stays).
start_window() {
  local home=$1 data=$1/.local/share/Tovenka/Tovenka
  rm -f "$data/mypos_s.html"
  env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 TOVENKA_ONLINE=0 \
      QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu \
      xvfb-run -a -s "-screen 0 1280x1024x24" "$folder/tovenka" >"$work/window.log" 2>&1 &
  local run=$! waited=0
  until [[ -f $data/mypos_s.html ]]; do
    # two minutes: the start-up takes about a second
    if ! kill -0 "$run" 2>/dev/null || (( waited >= 1200 )); then
      stop_window "$run"
      echo "FAIL: the window for $home drew no first view in its data folder:" >&2
      cat "$work/window.log" >&2
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  stop_window "$run"
}

# The first names of a library's lines, in file order.
names() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | cut -d, -f1 | paste -sd' '; }
builtin_names="鵠沼海岸 蛭ヶ岳(丹沢山) スカイツリー第1展望台 スカイツリー第2展望台 稲村ガ崎 田貫湖キャンプ場"

alice=$work/alice bob=$work/bob
mkdir -p "$alice" "$bob"
library_of() { echo "$1/.local/share/Tovenka/Tovenka/location.csv"; }

start_window "$alice"
[[ -f $(library_of "$alice") ]] || fail "no library in alice's data folder"
[[ $(names "$(library_of "$alice")") == "$builtin_names" ]] || fail "alice's first library: $(names "$(library_of "$alice")")"

# Alice deletes the first viewpoint; Bob's first start still gets all six, and Alice keeps her five.
sed -i 1d "$(library_of "$alice")"
start_window "$bob"
[[ $(names "$(library_of "$bob")") == "$builtin_names" ]] || fail "bob's first library: $(names "$(library_of "$bob")")"
start_window "$alice"
[[ $(names "$(library_of "$alice")") == "${builtin_names#鵠沼海岸 }" ]] || fail "alice's library after bob's start: $(names "$(library_of "$alice")")"

# Nothing in the program's folder, nothing in the documents folders.
[[ $(ls -A "$folder") == "$before" ]] || fail "the program's folder changed: $(ls -A "$folder" | paste -sd' ')"
for home in "$alice" "$bob"; do
  [[ ! -e $home/Documents ]] || fail "files in $home/Documents: $(ls -A "$home/Documents")"
done

(( failures == 0 )) || exit 1
echo "two users, two libraries"
