#!/usr/bin/env bash
# Configures and builds qvdict into build/; the folder the program runs from is build/install.
# With TARGET names (e.g. qvdict), builds only those and what they need; without, everything:
# the programs, the tests and the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
