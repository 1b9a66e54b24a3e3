#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks the installed copy as a user
# meets it: the layout, the desktop entry, the icons, qvdict-search and qvdict run from the
# prefix without being told where their files are, the options file in the user's folder, the
# single-instance rule per user, and the Debian package's file list (when dpkg-deb is there).
#
#   install_test.sh BUILD_DIR ICON_SIZES...
set -uo pipefail
build=$1
shift
icon_sizes=("$@")
work=$(mktemp -d)
first_pid=
cleanup() {
  [[ -n "$first_pid" ]] && kill "$first_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
prefix=$work/prefix
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
expect_equal() {  # WHAT EXPECTED ACTUAL
  [[ "$2" == "$3" ]] || fail "$1: expected [$2], got [$3]"
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

# --- The layout: exactly these files.
expected=(
  bin/qvdict bin/qvdict-search
  share/qvdict/edict.qvd share/qvdict/edict-full.qvd share/qvdict/edict-full.qvd.index
  share/qvdict/ag.dll share/qvdict/picmain.dll
  share/qvdict/res/0.wav share/qvdict/res/2.wav share/qvdict/res/6.wav
  share/qvdict/help/help.htm share/qvdict/help/edict_doc.htm share/qvdict/help/japanese_ppc.htm
  share/applications/qvdict.desktop
  share/man/man1/qvdict.1 share/man/man1/qvdict-search.1
  share/doc/qvdict/copyright
)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/qvdict.png")
done
expected_list=$(printf '%s\n' "${expected[@]}" | sort)
installed_list=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
expect_equal "installed files" "$expected_list" "$installed_list"
for program in qvdict qvdict-search; do
  [[ -x "$prefix/bin/$program" ]] || fail "bin/$program is not executable"
done
cmp -s "$build/install/edict.qvd" "$prefix/share/qvdict/edict.qvd" || fail "edict.qvd differs"
# The full dictionary's index is used only while the dictionary keeps the time it was made with.
expect_equal "edict-full.qvd keeps its time" "$(stat -c %Y "$build/install/edict-full.qvd")" \
  "$(stat -c %Y "$prefix/share/qvdict/edict-full.qvd")"

# --- Icons: PNG files of their size (the width and height of the IHDR chunk).
for size in "${icon_sizes[@]}"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/qvdict.png
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  expect_equal "icon $size signature" "89504e470d0a1a0a" "${header:0:16}"
  expect_equal "icon $size size" "$(printf '%08x%08x' "$size" "$size")" "${header:32:16}"
done

# --- The desktop entry: accepted by desktop-file-validate (hints allowed), names the icon and
# the program, in the categories Education and Dictionary.
entry=$prefix/share/applications/qvdict.desktop
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
  grep -E "error|warning" <<<"$report" && fail "desktop-file-validate complains"
else
  fail "desktop-file-validate is missing (scripts/install-deps.sh installs desktop-file-utils)"
fi
expect_equal "Categories" "Categories=Education;Dictionary;" "$(grep '^Categories=' "$entry")"
expect_equal "Icon" "Icon=qvdict" "$(grep '^Icon=' "$entry")"
expect_equal "Exec" "Exec=qvdict" "$(grep -m1 '^Exec=' "$entry")"
expect_equal "Look Up Selection" "Exec=qvdict --selection" \
  "$(sed -n '/^\[Desktop Action LookUpSelection\]/,$p' "$entry" | grep -m1 '^Exec=')"

# --- Manual pages: man formats them without a warning.
for page in qvdict qvdict-search; do
  if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null)
    expect_equal "man $page warnings" "" "$warnings"
  fi
  grep -q "^\.SH NAME" "$prefix/share/man/man1/$page.1" || fail "$page.1 has no NAME section"
done

# --- qvdict-search from the prefix, without --dict, from another folder: the same rows as the
# built tool on the built dictionary.
installed_rows=$(cd / && "$prefix/bin/qvdict-search" --scores water 2>"$work/search.err")
expect_equal "installed qvdict-search exit" 0 $?
built_rows=$("$build/install/qvdict-search" --dict "$build/install/edict.qvd" --scores water 2>/dev/null)
[[ -n "$installed_rows" ]] || fail "installed qvdict-search found nothing: $(cat "$work/search.err")"
expect_equal "installed qvdict-search rows" "$built_rows" "$installed_rows"
expect_equal "qvdict --version" "qvdict $("$build/install/qvdict" --version | cut -d' ' -f2)" \
  "$("$prefix/bin/qvdict" --version)"

# --- qvdict from the prefix, headless: it finds its dictionary (a missing one ends the run with
# 1), searches the full dictionary (an installed copy starts with it), copies the first result's
# word (水 for "water"); Show Romaji is turned on and kept by Exit in the
# user's options file, never in the installed folder, although root could write there.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
script=$'type water\nkey RETURN\nwait 300\ntap 60 225\nmenu 40013\nprint-clipboard\nmenu 40009\nmenu 50006\n'
clipboard=$(cd / && "$prefix/bin/qvdict" --headless --script - <<<"$script" 2>"$work/run.err")
expect_equal "installed qvdict exit" 0 $?
expect_equal "installed qvdict errors" "" "$(cat "$work/run.err")"
expect_equal "installed qvdict's first word for water" "水" "$clipboard"
expect_equal "options in the user's folder" "0100000000000000000000000100000000000000" \
  "$(od -An -tx1 "$XDG_CONFIG_HOME/qvdict/qvdict.opt" 2>/dev/null | tr -d ' \n')"
[[ -e "$prefix/share/qvdict/qvdict.opt" ]] && fail "the installed copy wrote into share/qvdict"

# --- The single-instance rule: a second start by the same user meets the first copy and ends
# at once (a headless one with 3 and a line saying its script was not run); another user's start
# does not meet it and runs on its own, with its own options file in its own home.
go=$work/go
"$prefix/bin/qvdict" --headless --script - >"$work/first.out" 2>&1 \
  <<<$'print-gdi-objects\nwait-for-file '"$go"$'\nprint-windows\n' &
first_pid=$!
for _ in $(seq 500); do
  grep -q gdi-objects "$work/first.out" && break
  sleep 0.02
done
grep -q gdi-objects "$work/first.out" || fail "the first copy did not start: $(cat "$work/first.out")"
second=$("$prefix/bin/qvdict" --headless --script - <<<$'print-windows\n' 2>&1)
expect_equal "second start of the same user exit" 3 $?
expect_equal "second start of the same user output" \
  "qvdict: another copy (process $first_pid) runs from $prefix/share/qvdict; it was brought to the front and the script on standard input was not run" \
  "$second"

if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null; then
  other_home=$work/home-other
  mkdir -p "$other_home"
  chown 65534:65534 "$other_home"
  # Without a runtime folder of its own, and with the first user's (as after su, which keeps the
  # environment): neither may lead to the first user's copy.
  for runtime in "" "$XDG_RUNTIME_DIR"; do
    rm -rf "$other_home/.config"
    other=$(cd / && env -u XDG_CONFIG_HOME XDG_RUNTIME_DIR="$runtime" HOME="$other_home" \
      setpriv --reuid=65534 --regid=65534 --clear-groups \
      "$prefix/bin/qvdict" --headless --script - <<<$'print-windows\nmenu 50006\n' 2>&1)
    expect_equal "another user's start exit (runtime [$runtime])" 0 $?
    grep -q 'text="Japanese Dictionary"' <<<"$other" ||
      fail "another user's start (runtime [$runtime]) met the first user's copy: [$other]"
    expect_equal "another user's options file (runtime [$runtime])" 20 \
      "$(stat -c %s "$other_home/.config/qvdict/qvdict.opt" 2>/dev/null)"
  done
else
  echo "note: not root, the other user's start is not tried"
fi
touch "$go"
wait "$first_pid"
expect_equal "first copy exit" 0 $?
first_pid=
grep -q 'text="Japanese Dictionary"' "$work/first.out" || fail "the first copy did not go on"

# --- The Debian package: its files are the installed layout under /usr.
if command -v dpkg-deb >/dev/null && command -v cpack >/dev/null; then
  if (cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1); then
    deb=$(ls "$work"/deb/*.deb)
    deb_list=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
    expect_equal "package files" "$expected_list" "$deb_list"
    expect_equal "package name" qvdict "$(dpkg-deb -f "$deb" Package)"
  else
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB"
  fi
else
  echo "note: dpkg-deb or cpack missing, the package is not built"
fi

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed copy: all checks passed"
