#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds qvdict and opens the dictionary in a
# desktop window (options such as --scale 3 are passed on). Without a display it says so and
# shows how to make a scripted run instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh >/dev/null
exec build/install/qvdict "$@"
