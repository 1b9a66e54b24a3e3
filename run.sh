#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds qvdict and looks up the words given.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh >/dev/null
exec build/install/qvdict-search "$@"
