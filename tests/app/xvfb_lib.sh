# Sourced by the desktop test scripts (tests/app/*_test.sh): the tools they need, their folder
# and processes, private X servers on display numbers Xvfb picks itself (so that tests running
# side by side never meet on one server), and the program's window there.

# require_tools TOOL...: ends the test as skipped (77) when one of them is not installed.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
  done
}

# begin_test [COMMANDS]: a folder of the test's own in `work`, and `pids`, the processes started;
# both go when the script ends, however it ends, after COMMANDS (more to stop) have run.
begin_test() {
  work=$(mktemp -d)
  pids=()
  trap "${1:+$1; }"'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
}

# start_xvfb WIDTHxHEIGHT NAME: starts an Xvfb, adds its process to `pids` and sets the variable
# NAME to its display (":N") once it accepts connections; fails when it does not start within
# 5 s. (Run it in the script's own shell, not in $(...), so that `pids` keeps it.)
start_xvfb() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    if [[ -s "$number_file" ]]; then
      printf -v "$2" ':%s' "$(tr -d '\n' <"$number_file")"
      rm -f "$number_file"
      return 0
    fi
    sleep 0.1
  done
  rm -f "$number_file"
  return 1
}

# link_install INSTALL FOLDER NAME...: the program's files NAME of INSTALL, linked into FOLDER
# (which then serves as the program's folder).
link_install() {
  local install=$1 folder=$2 name
  shift 2
  for name in "$@"; do ln -s "$install/$name" "$folder/$name"; done
}

# program_window [DISPLAY]: prints the program's window on DISPLAY (default $DISPLAY), waiting up
# to 10 s; fails when none appears.
program_window() {
  local display=${1:-$DISPLAY} found
  for _ in $(seq 100); do
    found=$(DISPLAY=$display xdotool search --name "Japanese Dictionary" 2>/dev/null | head -1)
    [[ -n "$found" ]] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
