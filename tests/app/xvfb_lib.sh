# Sourced by the desktop test scripts: private X servers on display numbers Xvfb picks itself, so
# that tests running side by side never meet on one server.

# start_xvfb WIDTHxHEIGHT NAME: starts an Xvfb, adds its process to the caller's `pids` and sets
# the variable NAME to its display (":N") once it accepts connections; fails when it does not
# start within 5 s. (Run it in the script's own shell, not in $(...), so that `pids` keeps it.)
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
