#!/bin/sh
# Checks the platform's layering: every include of "platform/<subsystem>/..." in a subsystem's
# files must name the subsystem itself or one below it (platform/README.md draws the layers).
# Usage: tools/check-layers.sh [PLATFORM_DIR]; prints each upward include, exit 1 if any.
platform=${1:-$(dirname "$0")/../platform}

# The subsystems each subsystem may include, besides itself. platform/win_types.h is open to all,
# platform/winapi.h (everything) to the device's top alone.
allowed() {
  case $1 in
    gdi) echo "" ;;
    text) echo "gdi" ;;
    system) echo "gdi" ;;
    machine) echo "gdi system" ;;
    window) echo "machine gdi system" ;;
    shell) echo "window text system machine gdi" ;;
    controls) echo "shell window text system machine gdi" ;;
    device) echo "controls shell window text system machine gdi winapi" ;;
    *) echo "?" ;;
  esac
}

status=0
for dir in "$platform"/*/; do
  subsystem=$(basename "$dir")
  permitted=$(allowed "$subsystem")
  if [ "$permitted" = "?" ]; then
    echo "$subsystem: a subsystem the layer check does not know (add it to tools/check-layers.sh)"
    status=1
    continue
  fi
  for file in "$dir"*.h "$dir"*.cpp; do
    [ -f "$file" ] || continue
    grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/' "$file" |
      sed -E 's|^([0-9]+):.*"platform/([^/"]+)(/[^"]*)?\.?h?".*|\1 \2|' |
      while read -r line target; do
        target=${target%.h}
        case " $subsystem $permitted win_types " in
          *" $target "*) ;;
          *) echo "$file:$line: $subsystem includes platform/$target, which is not below it" ;;
        esac
      done
  done
done | {
  found=0
  while read -r report; do
    echo "$report"
    found=1
  done
  exit $found
} || status=1
exit $status
