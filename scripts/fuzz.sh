#!/usr/bin/env bash
# Runs every fuzz target of a sanitizer build for a set time each, from the seed corpus in
# fuzz/corpus/<name>. What a run finds that is new goes to <build>/fuzz-corpus/<name> (kept for the
# next run, never into the repository); a crash or a broken promise leaves its input in
# <build>/fuzz-findings and fails the script.
#   scripts/fuzz.sh [SECONDS_EACH] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="${2:-build-asan}"

targets=("$build"/bin/fuzz_*)
if [ ! -x "${targets[0]}" ]; then
  echo "fuzz: no fuzz targets in $build/bin (build the asan preset first: make fuzz)" >&2
  exit 2
fi
mkdir -p "$build/fuzz-findings"
failed=()
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  name="${name#fuzz_}"
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  # One process, no forks: the time is the target's own. Inputs stay small, as the real files are.
  if ! "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz-findings/$name-" "$corpus" "fuzz/corpus/$name" \
      > "$build/fuzz-findings/$name.log" 2>&1; then
    failed+=("$name")
    tail -n 40 "$build/fuzz-findings/$name.log" >&2
  fi
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/fuzz-findings/$name.log" | tr '\n' ' ' || true
  echo
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} (inputs in $build/fuzz-findings)" >&2
  exit 1
fi
echo "fuzz: every target held"
