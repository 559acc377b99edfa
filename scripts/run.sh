#!/usr/bin/env bash
# Installs what is needed, builds the release configuration and starts the
# workstation on its bundled default content, with a user data folder of its
# own (build/run). With no display it runs under a virtual X server, saves a
# picture of the ready workstation, prints where, and asks the program to
# shut down in order.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/qel-ccache}"
cmake --preset release >/dev/null
cmake --build --preset release

program="$PWD/build/release/program"
run="$PWD/build/run"
mkdir -p "$run"
export QEL_USER_DATA_FOLDER="$run/User"
export QEL_SHARED_DATA_FOLDER="$run/Shared"

# The bundled Bibles (the King James Version, the World English Bible and
# its deuterocanonical books), the Strong's lexicons, the cross references,
# the topical Bible and the concise commentary are compiled into the program
# folder once.
bibles="KJV WEB WEBDC"
note_sets="StrongsG StrongsH ScofXref Nave MHCC"
added=""
for module in $bibles $note_sets; do
  compiled="$program/$module/Version.Dat"
  # A module whose source changed since it was compiled is compiled again.
  if [ -e "$compiled" ] && [ -n "$(find "data/modules/$module" -newer "$compiled" -print -quit)" ]; then
    rm -rf "${program:?}/$module"
  fi
  [ -e "$compiled" ] || added="$added $module"
done
# qelbuild's status 3: compiled, with the faults it found listed and
# recorded in the module (one verse of the Greek Esther is longer than the
# compiler likes; it is kept whole). The workstation refuses a module only
# past ten of them.
build() {
  local status=0
  ./build/release/compiler/qelbuild --if-missing --user-data "$run/Build" "$@" || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || exit "$status"
}
for bible in $bibles; do
  build "$PWD/data/modules/$bible" "$program/$bible"
done
for notes in $note_sets; do
  build --notes "$PWD/data/modules/$notes" "$program/$notes"
done
# The catalogue is made by the first start's module scan: a bundled module
# compiled after it (one added to the set since) is found only by a new
# scan. The start makes one when the shared folder's stamp is newer than the
# user folder's copy, as after an update of the shared folder; the catalogue
# it had then tells the new modules, which the saved desktop does not name,
# from those the reader left out. Without the stamp the catalogue's files go,
# as the program removes them: the commit mark first, then the extension
# file, whose presence makes a start read the rest.
if [ -n "$added" ] && [ -e "$run/User/Bible.Ctl" ]; then
  echo "New in the program folder:$added; the workstation catalogues its modules again."
  if [ -e "$run/Shared/SDPath.Txt" ] && [ -e "$run/User/SDPath.Txt" ]; then
    touch "$run/Shared/SDPath.Txt"
  else
    for file in 'Bible.$$$' Bible.Ext Bible.Ctl Bible.Win; do rm -f "$run/User/$file"; done
  fi
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program/Qel" "$@"
fi

# No display: a virtual X server of our own with a window manager, as a
# reader's desktop has one (window frames), the program's picture once it is
# ready, then its ordered shutdown.
screenshot="$run/Qel-ready.png"
rm -f "$screenshot"
displayfile="$(mktemp)"
wmhome="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
wm=""
stop_xvfb() {
  [ -n "$wm" ] && { kill "$wm" 2>/dev/null || true; }
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$displayfile" "$wmhome"
}
trap stop_xvfb EXIT
for _ in $(seq 100); do
  [ -s "$displayfile" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$displayfile")"
if command -v openbox >/dev/null; then
  HOME="$wmhome" openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi
export QEL_UNATTENDED=1
export QEL_READY_SCREENSHOT="$screenshot"

"$program/Qel" "$@" &
qel=$!
for _ in $(seq 600); do
  [ -s "$screenshot" ] && break
  kill -0 "$qel" 2>/dev/null || break
  sleep 0.1
done
if [ -s "$screenshot" ]; then
  echo "The workstation is ready; its picture: $screenshot"
else
  echo "The workstation did not become ready; see $QEL_USER_DATA_FOLDER/Startup.Log" >&2
fi
# The ordered shutdown: the program saves its catalogue, desktop and settings.
kill -TERM "$qel" 2>/dev/null || true
status=0
wait "$qel" || status=$?
echo "The workstation has shut down (exit status $status)."
exit "$status"
