#!/usr/bin/env bash
# The desktop window keeps the screen's proportions as it is resized: under a window manager
# (Openbox on a private X server), a window asked to become 700 x 700 becomes 700 x 933, 3 : 4.
# Skips (exit 77) where Xvfb, Openbox, xdotool or xprop is missing.
#
#   window_aspect_test.sh PROGRAM INSTALL_DIR
set -uo pipefail
source "$(dirname "$0")/xvfb_lib.sh"
program=$1
install=$2
require_tools Xvfb openbox xdotool xprop
begin_test
start_xvfb 1280x1024 DISPLAY || { echo "skipped: Xvfb did not start"; exit 77; }
export DISPLAY
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
link_install "$install" "$work" edict.qvd ag.dll picmain.dll res help
"$program" --classic --scale 2 --install-dir "$work" >"$work/program.log" 2>&1 &
pids+=($!)
window=$(program_window) || { echo "FAIL: the program's window did not appear"; exit 1; }
sleep 0.5
failures=0
xprop -id "$window" WM_NORMAL_HINTS | grep -q "minimum aspect ratio: 240/320" ||
  { echo "FAIL: the window does not ask for the screen's aspect"; failures=$((failures + 1)); }
xdotool windowsize --sync "$window" 700 700
sleep 0.5
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[[ "$size" == "700x933" ]] || { echo "FAIL: resized to $size, not 700x933"; failures=$((failures + 1)); }
[[ $failures -eq 0 ]] || exit 1
echo "window aspect: kept ($size)"
