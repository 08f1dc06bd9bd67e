#!/usr/bin/env bash
# Soak: thousands of whole headless runs of the game, half played by the built-in player, half fed
# random input scripts, across every level, seeds, frame rates and screens, meant for the
# sanitizer build (make soak). A benchmark, not a test: it prints figures, and fails only when a
# run crashes, hangs, exits other than 0 or a sanitizer reports anything.
#   bench/soak.sh TUMBLEBERRY [RUNS] [JOBS]
set -euo pipefail

if [ "${1:-}" = "--one" ]; then
  # One run: bench/soak.sh --one EXE INDEX WORKDIR
  exe="$2" i="$3" work="$4"
  level=$(( i % 15 + 1 ))
  fps_list=(10 24 30 60 75 120 144 240 1000)
  screens=(1920x1080 1280x720 800x600 2560x1080 720x1280 1x1 16384x16384 3840x2160)
  fps=${fps_list[$(( (i / 15) % ${#fps_list[@]} ))]}
  screen=${screens[$(( (i / 7) % ${#screens[@]} ))]}
  seconds=$(( 5 + (i * 7919) % 36 ))
  data="$work/data-$i"
  args=(--headless --data-dir "$data" --scene "Level$level" --seed "$i" --fps "$fps" --screen "$screen"
        --seconds "$seconds" --report "$work/report-$i.json")
  if [ $(( i % 2 )) -eq 0 ]; then
    args+=(--autoplay)
    [ $(( i % 4 )) -eq 0 ] && args+=(--until finish)
  else
    # Random input: keys, pad buttons, axes, touches (many fingers), clicks, presses and calls.
    awk -v seed="$i" -v secs="$seconds" 'BEGIN {
      srand(seed); t = 0
      split("Left Right Up Down A D W S Space Return Escape Backspace", keys, " ")
      split("ButtonPause ButtonMenu ButtonMute ButtonPlay ButtonNext Nothing", names, " ")
      while (t < secs) {
        t += rand() * 0.4
        r = int(rand() * 9)
        if (r == 0) printf "%.3f key %s %s\n", t, (rand() < 0.5 ? "down" : "up"), keys[int(rand() * 12) + 1]
        else if (r == 1) printf "%.3f pad %s %d\n", t, (rand() < 0.5 ? "down" : "up"), int(rand() * 12)
        else if (r == 2) printf "%.3f axis %s %.2f\n", t, (rand() < 0.5 ? "Horizontal" : "Vertical"), rand() * 2 - 1
        else if (r == 3) printf "%.3f submit %s\n", t, (rand() < 0.5 ? "down" : "up")
        else if (r == 4) printf "%.3f touch %s %d %d %d\n", t, (rand() < 0.6 ? "began" : "ended"), int(rand() * 40), int(rand() * 2000), int(rand() * 1200)
        else if (r == 5) printf "%.3f click %d %d\n", t, int(rand() * 2000), int(rand() * 1200)
        else if (r == 6) printf "%.3f press %s\n", t, names[int(rand() * 6) + 1]
        else if (r == 7) printf "%.3f call shareScore\n", t
        else printf "%.3f axis Horizontal 0\n", t
      }
    }' > "$work/input-$i.txt"
    args+=(--input "$work/input-$i.txt")
  fi
  start=$(date +%s.%N)
  set +e
  timeout 600 "$exe" "${args[@]}" > /dev/null 2> "$work/err-$i.txt"
  code=$?
  set -e
  end=$(date +%s.%N)
  frames=$(grep -o '"frames": [0-9]*' "$work/report-$i.json" 2>/dev/null | grep -o '[0-9]*$' || echo 0)
  sanitizer=0
  grep -qE "AddressSanitizer|LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer" "$work/err-$i.txt" && sanitizer=1
  status=ok
  if [ "$code" -ne 0 ] || [ "$sanitizer" -ne 0 ]; then
    status=FAIL
    cp "$work/err-$i.txt" "$work/failed-$i.txt"
    echo "${args[*]}" >> "$work/failed-$i.txt"
  fi
  echo "$status $code $sanitizer $frames $seconds $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')"
  rm -rf "$data" "$work/report-$i.json" "$work/input-$i.txt" "$work/err-$i.txt"
  exit 0
fi

exe="${1:?usage: bench/soak.sh TUMBLEBERRY [RUNS] [JOBS]}"
runs="${2:-2000}"
jobs="${3:-$(nproc)}"
work="$(mktemp -d "${TMPDIR:-/tmp}/tb-soak-XXXXXX")"
echo "soak: $runs runs of $exe, $jobs at a time, in $work"
started=$(date +%s)
seq 0 $(( runs - 1 )) | xargs -P "$jobs" -I{} bash "$0" --one "$exe" {} "$work" > "$work/results.txt"
elapsed=$(( $(date +%s) - started ))
awk -v elapsed="$elapsed" -v jobs="$jobs" '
  { n++; if ($1 != "ok") fail++; if ($2 != 0) bad_exit++; san += $3; frames += $4; simulated += $5; cpu += $6 }
  END {
    printf "soak: %d runs, %d failed (%d exit codes other than 0, %d sanitizer reports)\n", n, fail, bad_exit, san
    printf "soak: %d frames, %d simulated seconds, %d s wall on %d jobs, %.2f s a run on average\n",
           frames, simulated, elapsed, jobs, (n ? cpu / n : 0)
  }' "$work/results.txt"
if grep -q "^FAIL" "$work/results.txt"; then
  echo "soak: failures kept in $work/failed-*.txt" >&2
  exit 1
fi
rm -rf "$work"
