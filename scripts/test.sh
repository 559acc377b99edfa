#!/usr/bin/env bash
# Installs what is needed, builds the debug (sanitizer) configuration and runs
# every test. This is what CI runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/qel-ccache}"
# Paths relative to the checkout, so that two checkouts share compiled objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
# A warning in the project's own code fails the build.
cmake --preset debug >/dev/null
cmake --build --preset debug -- -k 0
# Tests that need the real texts of ../shared/data skip without them; each
# test executable writes how many it skipped, and the run ends saying so.
skips="$PWD/build/debug/test-output/real-data-skips"
rm -rf "$skips" && mkdir -p "$skips"
export QEL_REAL_DATA_SKIPS="$skips"
status=0
ctest --preset debug || status=$?
skipped=$(cat "$skips"/*.count 2>/dev/null | awk '{n += $1} END {print n + 0}')
echo "Real-data tests skipped: $skipped (they need ../shared/data beside the project)"
exit "$status"
