#!/usr/bin/env bash
# Runs a command under openbox on the X display xvfb-run gives it, so that the window tests meet
# the frames, placement and size rules of a real desktop. Exits with the command's status.
set -u
ready=$(mktemp -u "${TMPDIR:-/tmp}/openbox-ready.XXXXXX")
openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
# openbox runs the start-up command once it manages the screen.
for _ in $(seq 600); do
  [[ -e $ready ]] && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.05
done
if [[ ! -e $ready ]]; then
  echo "openbox did not start on display ${DISPLAY:-?}" >&2
  kill "$wm" 2>/dev/null
  exit 1
fi
rm -f "$ready"
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
