#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) into build-fuzz/ with clang, libFuzzer and the sanitizers, and
# runs each for SECONDS (default 20) on a temporary copy of its seed corpus, so the corpus in the
# repository does not grow. Fails when any target crashes; the input that did is kept in
# build-fuzz/fuzz-crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
build=build-fuzz

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVDICT_FUZZ=ON \
  -DQVDICT_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz-targets

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
crashes="$build/fuzz-crashes"
mkdir -p "$crashes"
failed=()
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  cp -r "$seeds" "$work/$target"
  log="$work/$target.log"
  if "$build/fuzz/$target" "$work/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$crashes/$target-" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ${runs:-?} runs in ${seconds} s, no crash"
  else
    tail -n 40 "$log"
    echo "$target: CRASHED; the input is in $crashes/"
    failed+=("$target")
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz targets that crashed: ${failed[*]}"
  exit 1
fi
