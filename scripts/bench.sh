#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
for b in build/release/bench/qel_bench_*; do
  [ -x "$b" ] && "$b" "$@"
done
