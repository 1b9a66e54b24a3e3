#!/bin/sh
# Writes the program's screens for the README into docs/screens/ by scripted runs of the built
# program on the headless device: the start screen, a search for "water" with its first entry, an
# entry with its reading in romaji, the About window and a start-up message box.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/install/qvdict"
out="$root/docs/screens"
[ -x "$program" ] || { echo "build the program first: scripts/build.sh" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A private copy of the install folder, so that the runs leave no options file behind.
for name in edict.qvd ag.dll picmain.dll res help; do ln -s "$root/build/install/$name" "$work/$name"; done

# run SCRIPT [OPTION...]
run() {
  printf '%b' "$1" > "$work/script.txt"
  shift
  "$program" --headless --install-dir "$work" "$@" --script "$work/script.txt" > /dev/null
}

run "shot $out/start.png\ntype water\nkey RETURN\nwait 300\ntap 60 225\nwait 50\nshot $out/water.png\n\
tap 60 240\nmenu 40009\nwait 50\nshot $out/romaji.png\nmenu 40009\nmenu 41001\nwait 50\nshot $out/about.png\n"
run "shot $out/message-box.png\n" --without-font "MS Gothic"
echo "screens written to $out"
