#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds qvdict and runs all its tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
