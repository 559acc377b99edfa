#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark. A benchmark that
# fails does not stop the others; the script then ends with a failure and
# names it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
failed=()
for b in build/release/bench/qel_bench_*; do
  [ -x "$b" ] || continue
  "$b" "$@" || failed+=("$(basename "$b")")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench.sh: these benchmarks failed: ${failed[*]}" >&2
  exit 1
fi
