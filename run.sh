#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds qvdict and opens the dictionary in a
# desktop window (options such as --scale 3 are passed on). Without a display it says so and
# shows how to make a scripted run instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# Only the program and the files it runs from: the tests and benchmarks are ./test.sh's.
scripts/build.sh qvdict >/dev/null
exec build/install/qvdict "$@"
