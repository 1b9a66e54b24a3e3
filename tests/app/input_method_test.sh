#!/usr/bin/env bash
# Types Japanese through a real input method (IBus with the Anthy engine) into the program's
# window on a private X server, and looks at the search box in screenshots: while composing, the
# composition shows there (underlined); converting shows the kanji; committing leaves it in the
# box, and Enter then searches it. Skips (exit 77) where Xvfb, a window manager, a session bus,
# IBus, Anthy, xdotool or ImageMagick is missing.
#
#   input_method_test.sh PROGRAM INSTALL_DIR
set -uo pipefail
source "$(dirname "$0")/xvfb_lib.sh"
program=$1
install=$2
export PATH=/usr/bin:/bin:/usr/sbin:/sbin  # Anthy's engine needs the system's python3
require_tools Xvfb openbox dbus-launch ibus-daemon ibus xdotool import convert compare
[[ -e /usr/share/ibus/component/anthy.xml ]] || { echo "skipped: ibus-anthy is missing"; exit 77; }

begin_test 'ibus exit >/dev/null 2>&1; kill "${DBUS_SESSION_BUS_PID:-}" 2>/dev/null'
start_xvfb 1024x900 DISPLAY || { echo "skipped: Xvfb did not start"; exit 77; }
export DISPLAY
openbox >/dev/null 2>&1 &
pids+=($!)
eval "$(dbus-launch --sh-syntax)"
ibus-daemon --xim --daemonize --replace >/dev/null 2>&1
sleep 3
ibus write-cache >/dev/null 2>&1
ibus restart >/dev/null 2>&1
sleep 3
ibus engine anthy >/dev/null 2>&1
[[ $(ibus engine 2>/dev/null) == anthy ]] || { echo "skipped: the Anthy engine did not start"; exit 77; }

link_install "$install" "$work" edict.qvd ag.dll picmain.dll res help
XMODIFIERS=@im=ibus SDL_IM_MODULE=ibus "$program" --classic --scale 2 --install-dir "$work" \
  >"$work/program.log" 2>&1 &
pids+=($!)
window=$(program_window) ||
  { echo "FAIL: the program's window did not appear"; cat "$work/program.log"; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1
sleep 0.5

# The search box (x 13-138, y 170-187 of the 240 x 320 screen) and the count line (y 192-205),
# twice as large, inside the window.
box=250x34+26+340
count=200x26+26+384
shot() {  # NAME: the window's box and count line
  import -window "$window" "$work/$1.png"
  convert "$work/$1.png" -crop "$box" +repage "$work/$1-box.png"
  convert "$work/$1.png" -crop "$count" +repage "$work/$1-count.png"
}
differ() {  # A B: whether the two crops differ in any pixel
  [[ $(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1) != 0 ]]
}
failures=0
expect() {  # WHAT CONDITION...
  local what=$1
  shift
  "$@" || { echo "FAIL: $what"; failures=$((failures + 1)); }
}

shot empty
xdotool key ctrl+j  # Anthy starts in Latin letters: to hiragana
sleep 0.5
xdotool type --delay 150 mizu
sleep 1
shot composing
xdotool key space
sleep 1
shot converted
xdotool key Return
sleep 1
shot committed
xdotool key ctrl+j  # back to Latin letters, so that Enter reaches the program
sleep 0.5
xdotool key Return
sleep 1.5
shot searched

expect "the composition shows in the search box" differ empty-box composing-box
expect "the conversion shows in the search box" differ composing-box converted-box
expect "the committed text stays in the box" differ empty-box committed-box
expect "committing takes the underline away" differ converted-box committed-box
expect "Enter searches the committed text" differ committed-count searched-count
if [[ -n "${QVDICT_IME_SHOT:-}" ]]; then
  convert "$work/converted.png" -crop 480x640+0+0 +repage "$QVDICT_IME_SHOT"
fi
[[ $failures -eq 0 ]] || exit 1
echo "input method: composition, conversion, commit and search all seen"
