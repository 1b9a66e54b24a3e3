#!/usr/bin/env bash
# On the desktop, a help page that cannot be opened is said in a message box, not only on
# standard error: the program runs on a private X server from a folder without its help pages,
# About > Help.. is chosen from the keyboard, and the screen must show the box (and lose it again
# when Escape answers it). Skips (exit 77) where Xvfb, xdotool or ImageMagick is missing.
#
#   help_page_box_test.sh PROGRAM INSTALL_DIR
set -uo pipefail
source "$(dirname "$0")/xvfb_lib.sh"
program=$1
install=$2
require_tools Xvfb xdotool import compare
begin_test
start_xvfb 800x800 DISPLAY || { echo "skipped: Xvfb did not start"; exit 77; }
export DISPLAY

link_install "$install" "$work" edict.qvd ag.dll picmain.dll res
"$program" --classic --scale 1 --install-dir "$work" >"$work/program.out" 2>"$work/program.err" &
pids+=($!)
window=$(program_window) || { echo "FAIL: the program's window did not appear"; exit 1; }
xdotool windowfocus --sync "$window" >/dev/null 2>&1
sleep 0.5
import -window "$window" "$work/before.png"
xdotool key alt+a  # the About menu
sleep 0.3
xdotool key Down Down Return  # its second item, Help..
sleep 1
import -window "$window" "$work/box.png"
xdotool key Escape  # answers the box
sleep 0.5
import -window "$window" "$work/after.png"

failures=0
pixels() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1; }
# The clock may turn over between shots: a box covers far more than the clock's digits.
[[ $(pixels before box) -gt 3000 ]] || { echo "FAIL: no message box"; failures=$((failures + 1)); }
[[ $(pixels before after) -lt 600 ]] ||
  { echo "FAIL: the box did not go with Escape"; failures=$((failures + 1)); }
grep -q "help.htm" "$work/program.err" ||
  { echo "FAIL: standard error does not name the page"; failures=$((failures + 1)); }
[[ $failures -eq 0 ]] || exit 1
echo "help page box: shown and answered"
