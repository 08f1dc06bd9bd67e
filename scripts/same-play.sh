#!/usr/bin/env bash
# Plays the same headless runs with two builds of the game and compares what they leave, byte for
# byte: every level by the built-in player (two seeds, two frame rates, a television at 144 frames a
# second) and left alone, the menu and the congratulations screen; each run's report, log, stdout,
# stderr and saves. For a change meant to leave the game's behaviour alone, build the game before
# and after it and run:
#   scripts/same-play.sh BEFORE/bin/tumbleberry AFTER/bin/tumbleberry [OUTDIR]
# Exit code 0 when both builds left the same, 1 (with the differences) when not.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BEFORE_TUMBLEBERRY AFTER_TUMBLEBERRY [OUTDIR]" >&2
  exit 2
fi
before="$(realpath "$1")"
after="$(realpath "$2")"
out="${3:-$(mktemp -d)}"
mkdir -p "$out"

# play BIN FOLDER NAME ARGS...: one run in FOLDER/NAME, from fresh saves in a data folder of its own.
play() {
  local bin="$1" folder="$2" name="$3"; shift 3
  local dir="$folder/$name"
  rm -rf "$dir"
  mkdir -p "$dir/data"
  (
    cd "$dir"
    set +e
    "$bin" --headless --data-dir data --report report.json --log log.txt "$@" > stdout 2> stderr
    echo "exit $?" >> stdout
    for file in data/*; do
      if [ -f "$file" ]; then echo "== $file"; cat "$file"; fi
    done > saves.txt
  )
}

every_run() {
  local bin="$1" folder="$2"
  for level in $(seq 1 15); do
    play "$bin" "$folder" "level${level}-seed7" --scene "Level$level" --autoplay --until finish --seed 7 --seconds 400 &
    play "$bin" "$folder" "level${level}-seed3-45fps" --scene "Level$level" --autoplay --until finish --seed 3 \
      --fps 45 --seconds 400 &
    play "$bin" "$folder" "level${level}-tv" --scene "Level$level" --autoplay --until finish --tv \
      --screen 1280x720 --fps 144 --seconds 400 &
    play "$bin" "$folder" "level${level}-idle" --scene "Level$level" --seed 5 --seconds 30 &
    wait
  done
  play "$bin" "$folder" menu --scene Menu --seconds 10
  play "$bin" "$folder" congratulations --scene Congratulations --seconds 10
}

every_run "$before" "$out/before"
every_run "$after" "$out/after"
if diff -r "$out/before" "$out/after"; then
  echo "same-play: both builds left the same in $(find "$out/before" -mindepth 1 -maxdepth 1 | wc -l) runs ($out)"
else
  echo "same-play: the builds differ ($out)" >&2
  exit 1
fi
