#!/usr/bin/env bash
# Makes the record fuzz target's seeds: real records written by --record, small enough for the
# fuzzer's 4 KiB inputs (tiny maps for every level, few frames), and beside each the report of the
# session that recorded it, named by the record's checksum, which the target's replays must give.
#   fuzz/make-record-seeds.sh [TUMBLEBERRY]    (default build/bin/tumbleberry)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(realpath "${1:-build/bin/tumbleberry}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
corpus=fuzz/corpus/record
reports=fuzz/record-reports
rm -rf "$corpus" "$reports"
mkdir -p "$corpus" "$reports"

printf '3,0,0,0,0,0,0,0,0,0-3,0,0,0,0,0,0,0,0,0-' > "$work/map.txt"
maps=()
for level in $(seq 1 15); do maps+=(--map "$level=$work/map.txt"); done

# record NAME [ARGS...]: one session from fresh saves (or those already in $work/NAME-data).
record() {
  local name="$1"; shift
  mkdir -p "$work/$name-data"
  "$bin" --headless --data-dir "$work/$name-data" "${maps[@]}" --record "$work/$name.rec" \
    --report "$work/$name.json" "$@" > /dev/null
  local size
  size=$(stat -c %s "$work/$name.rec")
  if [ "$size" -gt 4096 ]; then
    echo "make-record-seeds: $name is $size bytes, more than the fuzzer takes" >&2
    exit 1
  fi
  cp "$work/$name.rec" "$corpus/$name.rec"
  cp "$work/$name.json" "$reports/$(tail -n 1 "$work/$name.rec" | awk '{print $NF}').json"
}

mkdir -p "$work/menu-data"
printf '<?xml version="1.0" encoding="utf-8"?>\n<ScoreXml><Score>900</Score></ScoreXml>' > "$work/menu-data/score.xml"
printf '0.5 press LevelsButton\n1.0 press LevelButton1\n' > "$work/menu.txt"
record menu --scene Menu --fps 10 --seconds 1.5 --input "$work/menu.txt"

mkdir -p "$work/saved-data"
printf '<?xml version="1.0" encoding="utf-8"?>\n<ScoreXml><Score>6000</Score><ShootSpeedIndex>2</ShootSpeedIndex></ScoreXml>' \
  > "$work/saved-data/score.xml"
printf '3' > "$work/saved-data/levels.jv"
printf '' > "$work/saved-data/texture.jv"
printf '4.2 key down Right\n4.4 key up Right\n4.6 touch began 1 300 400\n4.7 touch ended 1 300 400\n5 click 1500 600\n5.2 axis Horizontal -1\n5.4 axis Horizontal 0\n5.5 submit down\n5.6 submit up\n' \
  > "$work/keys.txt"
record saved --scene Level2 --fps 8 --seconds 6 --input "$work/keys.txt" --seed 9

record tv --scene Level1 --fps 6 --seconds 5 --tv --screen 1280x720 --autoplay
record finish --scene Level1 --fps 5 --autoplay --until finish
ls -l "$corpus" "$reports"
