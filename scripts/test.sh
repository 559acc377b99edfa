#!/usr/bin/env bash
# Installs what is needed, builds the debug (sanitizer) configuration and runs
# every test. This is what CI runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/qel-ccache}"
# Paths relative to the checkout, so that two checkouts share compiled objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
cmake --preset debug >/dev/null
cmake --build --preset debug -- -k 0
ctest --preset debug
