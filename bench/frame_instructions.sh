#!/usr/bin/env bash
# Instructions a headless frame costs once a level runs (after its loading banner and countdown),
# counted by callgrind: each level is played twice by the built-in player, for SHORT and for LONG
# seconds, and the difference of the two whole runs' instructions is divided by the difference of
# their frames, so start-up, loading and exit cancel out. Prints each level's figure, then Level1's,
# Level15's and the median over the levels played.
#   bash bench/frame_instructions.sh [TUMBLEBERRY] [LEVELS] [JOBS]
# LEVELS is a list such as "1 15" (default: every level, 1..15). Run it from the repository's top
# folder, or anywhere with the executable's assets beside it. A benchmark: it fails only when a run
# does.
set -euo pipefail
bin="$(realpath "${1:-build/bin/tumbleberry}")"
levels="${2:-$(seq 1 15)}"
jobs="${3:-4}"
short=20
long=40
if ! command -v valgrind >/dev/null; then
  echo "frame_instructions: valgrind is needed (apt-get install valgrind)" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# run LEVEL SECONDS: the instructions and the frames of one whole run, into $work/LEVEL-SECONDS.
run() {
  local level="$1" seconds="$2" dir="$work/$1-$2"
  mkdir -p "$dir/data"
  valgrind --tool=callgrind --callgrind-out-file="$dir/callgrind.out" \
    "$bin" --headless --scene "Level$level" --autoplay --seconds "$seconds" --seed 7 \
    --data-dir "$dir/data" --report "$dir/report.json" > "$dir/stdout" 2> "$dir/stderr"
  local instructions frames
  instructions="$(sed -n 's/^summary: //p' "$dir/callgrind.out")"
  frames="$(sed -n 's/.*"frames": *\([0-9]*\).*/\1/p' "$dir/report.json")"
  echo "$instructions $frames" > "$dir/count"
}

pids=()
for level in $levels; do
  for seconds in $short $long; do
    run "$level" "$seconds" &
    pids+=($!)
    if [ "${#pids[@]}" -ge "$jobs" ]; then
      wait "${pids[0]}"
      pids=("${pids[@]:1}")
    fi
  done
done
for pid in "${pids[@]}"; do wait "$pid"; done

figures=()
for level in $levels; do
  read -r i1 f1 < "$work/$level-$short/count"
  read -r i2 f2 < "$work/$level-$long/count"
  figure=$(( (i2 - i1) / (f2 - f1) ))
  figures+=("$figure")
  printf 'Level%-2s %7d instructions a frame\n' "$level" "$figure"
done
median="$(printf '%s\n' "${figures[@]}" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : int((v[NR/2]+v[NR/2+1])/2)}')"
echo "median of ${#figures[@]} levels: $median instructions a frame, from ${short} s to ${long} s of play"
