#!/usr/bin/env bash
# Installs what is needed, builds the release configuration and starts the
# workstation on its bundled default content.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/qel-ccache}"
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/shell/Qel "$@"
