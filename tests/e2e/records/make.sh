#!/usr/bin/env bash
# Makes the determinism records again: each session of this folder recorded from its script with
# --record, and beside it the report its replay gives (every field but data_dir), which the
# determinism test holds every later build to. Run it when the game's behaviour changes on purpose
# or the record format changes, and commit what it writes with that change.
#   tests/e2e/records/make.sh [TUMBLEBERRY]    (default build/bin/tumbleberry)
set -euo pipefail
bin="$(realpath "${1:-$(dirname "$0")/../../../build/bin/tumbleberry}")"
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The levels a session does not play get a two-cell stub, so a record (which carries every level's
# map) stays a few kilobytes; the level it plays keeps its shipped map.
printf '3,0,0,0,0,0,0,0,0,0-3,0,0,0,0,0,0,0,0,0-' > "$work/stub.txt"
stubs() {
  for level in $(seq 1 15); do
    [ "$level" = "$1" ] || printf -- '--map\n%s=%s\n' "$level" "$work/stub.txt"
  done
}

# record NAME LEVEL [ARGS...]: one session from the saves in $work/NAME-data (fresh when none).
record() {
  local name="$1" level="$2"; shift 2
  mkdir -p "$work/$name-data"
  mapfile -t maps < <(stubs "$level")
  "$bin" --headless --data-dir "$work/$name-data" "${maps[@]}" --input "$name.txt" \
    --record "$name.rec" "$@" > /dev/null
  "$bin" --replay "$name.rec" --report - | sed -e '/^  "data_dir"/d' | sed -z 's/,\n}/\n}/' > "$name.json"
  echo "$name.rec: $(stat -c %s "$name.rec") bytes, $(grep -c ' frame ' "$name.rec") frames"
}

record level_death 2 --scene Level2 --fps 20 --until dead

record tv_pause 6 --scene Level6 --fps 10 --tv --screen 1280x720 --autoplay --until scene

mkdir -p "$work/menu_to_level-data"
printf '<?xml version="1.0" encoding="utf-8"?>\n<ScoreXml><Score>700</Score></ScoreXml>' \
  > "$work/menu_to_level-data/score.xml"
printf '3' > "$work/menu_to_level-data/levels.jv"
record menu_to_level 3 --scene Menu --fps 10 --autoplay --seconds 14
