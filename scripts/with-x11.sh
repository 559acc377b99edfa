#!/usr/bin/env bash
# Runs a command on a virtual X server of its own with a window manager, the
# way a reader's desktop has one: window frames, stacking, focus and the
# clipboard behave as on a real display, which the offscreen platform cannot
# show. Each run picks a free display number, so runs may go side by side.
#
#   bash scripts/with-x11.sh <command> [arguments...]
#
# The command sees DISPLAY and QT_QPA_PLATFORM=xcb; its exit status is ours.
# The screen is 1280x1024 at 24 bits; QEL_X11_SCREEN gives another
# (QEL_X11_SCREEN=1024x600x24 for a netbook's).
set -euo pipefail

for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "with-x11.sh: $tool is not installed (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

workdir="$(mktemp -d)"
xvfb="" wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${QEL_X11_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb=$!
for _ in $(seq 300); do
  [ -s "$workdir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$workdir/xvfb.log" >&2; exit 2; }
  sleep 0.1
done
[ -s "$workdir/display" ] || { echo "with-x11.sh: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$workdir/display")"

# The display number is written before every client can connect when several
# servers start at once (the test suites run side by side): wait until one can.
for _ in $(seq 300); do
  xprop -root >/dev/null 2>&1 && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$workdir/xvfb.log" >&2; exit 2; }
  sleep 0.1
done

# openbox without a user's configuration: a plain frame, click to focus. A
# window manager that could not open the display is started again.
start_wm() {
  HOME="$workdir" openbox --sm-disable >"$workdir/wm.log" 2>&1 &
  wm=$!
}
start_wm
restarts=0
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  if ! kill -0 "$wm" 2>/dev/null; then
    [ "$restarts" -lt 3 ] || { cat "$workdir/wm.log" >&2; exit 2; }
    restarts=$((restarts + 1))
    sleep 0.5
    start_wm
  fi
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "with-x11.sh: the window manager did not start" >&2; exit 2; }

export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"
