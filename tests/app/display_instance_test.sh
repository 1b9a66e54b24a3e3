#!/usr/bin/env bash
# The single-instance rule is per X display: a copy started on a second X server runs its own
# window there, while a second start on the same display still ends by raising the first.
# Skips (exit 77) where Xvfb or xdotool is missing.
#
#   display_instance_test.sh PROGRAM INSTALL_DIR
set -uo pipefail
source "$(dirname "$0")/xvfb_lib.sh"
program=$1
install=$2
require_tools Xvfb xdotool
begin_test
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
start_xvfb 800x800 first || { echo "skipped: Xvfb did not start"; exit 77; }
start_xvfb 800x800 second || { echo "skipped: a second Xvfb did not start"; exit 77; }
first=${first#:}
second=${second#:}
mkdir "$work/folder"
link_install "$install" "$work/folder" edict.qvd ag.dll picmain.dll res help
DISPLAY=":$first" "$program" --classic --install-dir "$work/folder" >"$work/first.log" 2>&1 &
pids+=($!)
program_window ":$first" >/dev/null || { echo "FAIL: no window on :$first"; cat "$work/first.log"; exit 1; }
DISPLAY=":$second" "$program" --classic --install-dir "$work/folder" >"$work/second.log" 2>&1 &
second_pid=$!
pids+=($second_pid)
failures=0
program_window ":$second" >/dev/null || {
  echo "FAIL: the start on :$second made no window of its own: $(cat "$work/second.log")"
  failures=$((failures + 1))
}
kill -0 "$second_pid" 2>/dev/null || { echo "FAIL: the copy on :$second ended"; failures=$((failures + 1)); }
# A second start on the first display defers to the copy there and ends with 0.
timeout 20 env DISPLAY=":$first" "$program" --classic --install-dir "$work/folder" \
  >"$work/third.log" 2>&1
code=$?
[[ $code -eq 0 ]] || { echo "FAIL: a second start on :$first ended with $code"; failures=$((failures + 1)); }
[[ $failures -eq 0 ]] || exit 1
echo "single instance per display: own copy on :$second, deferred on :$first"
