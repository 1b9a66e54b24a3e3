#!/usr/bin/env bash
# Builds qvdict with AddressSanitizer (leak detection on) and UndefinedBehaviorSanitizer into
# build-asan/ and runs the test suite under it, all but the long differential shards of the
# matcher. The programs the end-to-end tests start (qvdict, device-demo, widget-scene, ...) are
# built the same way and inherit the settings below; every report, from any process, is written
# to build-asan/sanitizer-reports/ and any file there fails the run, whatever the exit codes the
# tests looked at. Needs scripts/install-deps.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-asan
reports=$build/sanitizer-reports
jobs=$(nproc)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# Leaks are reported as the process ends; abort_on_error is off so that a report ends the process
# with exitcode rather than a signal (gtest death tests fork and would otherwise leave cores).
asan_options=(
  detect_leaks=1
  halt_on_error=1
  abort_on_error=0
  exitcode=86
  strict_string_checks=1
  detect_stack_use_after_return=1
  check_initialization_order=1
  strict_init_order=1
  log_path="$reports/asan"
)
export ASAN_OPTIONS=$(IFS=:; echo "${asan_options[*]}")
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"

rm -rf "$reports"
mkdir -p "$reports"

# -O1 keeps the sanitized programs quick while the reports still point at the right lines (the
# test code itself is built at -O0, see tests/CMakeLists.txt); assertions stay on.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DQVDICT_SANITIZE=ON -DQVDICT_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
# The build runs sanitized programs too (the dictionary builder, the resource packer, the test
# listings), so a report there stops it as well.
cmake --build "$build" -j"$jobs"

status=0
ctest --test-dir "$build" --output-on-failure -j"$jobs" -E '^Shards/MatcherDifferentialTest' ||
  status=$?

shopt -s nullglob
found=("$reports"/*)
if [[ ${#found[@]} -gt 0 ]]; then
  echo "Sanitizer reports (${#found[@]}):"
  for report in "${found[@]}"; do
    echo "=== $report"
    cat "$report"
  done
  status=1
fi
exit "$status"
