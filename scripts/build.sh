#!/usr/bin/env bash
# Configures and builds qvdict into build/; the folder the program runs from is build/install.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
