#!/usr/bin/env bash
# Window benchmark: plays level 1 with the built-in player in a private X server with the software
# GL renderer on one rasteriser thread (LP_NUM_THREADS=1 unless set), at 1280x720 and 2400x1080,
# and reports frames per second, CPU milliseconds per frame,
# the time from process start to the first drawn frame, the peak RSS and the game's own (anonymous)
# memory. Xvfb offers no vsync, so the game would
# pace itself to 60 frames a second; --fps 1000 lifts that to show what a frame costs.
# At each size a bare window (tb_window_floor: the game's GL context, one shader, a few draws) runs
# the same time first; its anonymous memory is the floor the driver holds for any window, and the
# game's own share is what the game holds above it; its first frame is the part of the game's that
# the driver and the window system take whatever the program.
# Last it prints the rasteriser's share: CPU milliseconds a frame of the game and of the bare window
# at both sizes, and the slope between them per megapixel, which is what each pixel costs apart
# from what each frame costs whatever its size; the ratio of the two slopes is the game's extra
# work per pixel.
#
#   bench/window_bench.sh [path/to/tumbleberry] [seconds] [path/to/tb_window_floor]
set -euo pipefail

exe=${1:-build/bin/tumbleberry}
seconds=${2:-10}
floor=${3:-$(dirname "$exe")/tb_window_floor}
[[ -x $floor ]] || floor=build/bin/tb_window_floor
if [[ ! -x $exe ]]; then
    echo "window_bench: no executable at $exe (build first, or pass its path)" >&2
    exit 1
fi
if ! command -v Xvfb >/dev/null; then
    echo "window_bench: Xvfb is not installed" >&2
    exit 1
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 2400x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 100); do
    if read -r -t 0.2 -u "$fd" display && [[ -n $display ]]; then break; fi
done
exec {fd}<&-
if [[ -z $display ]]; then
    echo "window_bench: Xvfb did not start" >&2
    exit 1
fi

# Peak RSS is the whole process (the GL driver's LLVM and the system libraries included); anonymous
# memory (Anonymous of /proc/PID/smaps_rollup, the RSS that is no mapped file) is sampled every 50 ms
# and the largest kept. `measure DIR COMMAND...` runs one program so and leaves what it saw in DIR.
measure() {
    local run=$1
    shift
    mkdir -p "$run"
    DISPLAY=:$display LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=${LP_NUM_THREADS:-1} SDL_AUDIODRIVER=dummy /usr/bin/time -f '%U %S %M' -o "$run/time.txt" \
        "$@" >"$run/out.txt" 2>&1 &
    local timer=$! game= anon=0 now
    while kill -0 "$timer" 2>/dev/null; do
        # Nothing found (the program not started yet, or gone before its timer) is no failure.
        [[ -z $game ]] && game=$(pgrep -P "$timer" | head -n 1 || true)
        if [[ -n $game && -r /proc/$game/smaps_rollup ]]; then
            now=$(awk '/^Anonymous:/ { print $2 }' "/proc/$game/smaps_rollup" 2>/dev/null || true)
            if [[ -n $now && $now -gt $anon ]]; then
                anon=$now
                # Where the largest sample's memory lies, mapping by mapping, for the breakdown below.
                cp "/proc/$game/smaps" "$run/smaps" 2>/dev/null || true
                ls "/proc/$game/task" 2>/dev/null | wc -l >"$run/threads" || true
            fi
        fi
        sleep 0.05
    done
    wait "$timer" || true
    echo "$anon" >"$run/anon"
}

printf '%-10s %8s %8s %14s %12s %12s %10s %10s %10s %10s\n' size frames fps "cpu ms/frame" "first frame" \
    "floor first" "peak RSS" "anon" "floor" "game's own"
sizes=(1280x720 2400x1080)
declare -A game_ms floor_ms
for size in "${sizes[@]}"; do
    run=$work/$size
    floor_anon=0 floor_first=
    if [[ -x $floor ]]; then
        measure "$work/floor-$size" "$floor" "$size" "$seconds"
        floor_anon=$(cat "$work/floor-$size/anon")
        floor_first=$(sed -n 's/.*first frame drawn \([0-9.]*\) s after.*/\1/p' "$work/floor-$size/out.txt" | head -n 1)
        floor_frames=$(sed -n 's/^\([0-9]*\) frames$/\1/p' "$work/floor-$size/out.txt")
        floor_ms[$size]=$(awk -v frames="${floor_frames:-0}" '{ if (frames > 0) printf "%.4f", ($1 + $2) * 1000 / frames }' \
            "$work/floor-$size/time.txt")
    fi
    measure "$run" "$exe" --scene Level1 --autoplay --seconds "$seconds" --screen "$size" --fps 1000 \
        --data-dir "$run/data" --log "$run/log.txt" --report "$run/report.json"
    anon=$(cat "$run/anon")
    read -r user sys peak <"$run/time.txt"
    frames=$(sed -n 's/.*"frames": *\([0-9]*\).*/\1/p' "$run/report.json")
    real=$(sed -n 's/.*"real_time": *\([0-9.]*\).*/\1/p' "$run/report.json")
    game_ms[$size]=$(awk -v frames="$frames" -v user="$user" -v sys="$sys" 'BEGIN { printf "%.4f", (user + sys) * 1000 / frames }')
    first=$(sed -n 's/.*first frame drawn \([0-9.]*\) s after.*/\1/p' "$run/log.txt" | head -n 1)
    awk -v size="$size" -v frames="$frames" -v real="$real" -v user="$user" -v sys="$sys" -v first="$first" \
        -v floor_first="${floor_first:--}" -v peak="$peak" -v anon="$anon" -v floor="$floor_anon" \
        'BEGIN { printf "%-10s %8d %8.1f %14.2f %10.3f s %12s %6.1f MiB %6.1f MiB", size, frames, frames / real,
                 (user + sys) * 1000 / frames, first, floor_first == "-" ? "-" : floor_first " s", peak / 1024, anon / 1024
                 if (floor > 0) printf " %6.1f MiB %6.1f MiB", floor / 1024, (anon - floor) / 1024
                 else printf " %10s %10s", "-", "-"
                 printf "\n" }'
done
[[ -x $floor ]] || echo "(no floor: build tb_window_floor, or name it as the third argument)"

# The anonymous memory of each size's largest sample by where it lies: the heap (ours and the GL
# driver's), the largest anonymous mapping (at these sizes, the driver's depth buffer), the other
# anonymous mappings (thread arenas and stacks, the driver's code), and the pages the libraries
# wrote into their own mappings (relocations, mostly the driver's LLVM).
echo
printf '%-15s %9s %13s %11s %11s %11s %8s\n' size heap "largest anon" "other anon" libraries "of it LLVM" threads
for row in "${sizes[0]}" "floor-${sizes[0]}" "${sizes[1]}" "floor-${sizes[1]}"; do
    run=$work/$row
    size=${row/floor-/floor }
    [[ -r $run/smaps ]] || continue
    awk -v size="$size" -v threads="$(cat "$run/threads" 2>/dev/null || echo 0)" '
        /^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anon]"; next }
        /^Anonymous:/ {
            kb = $2
            if (name == "[heap]") heap += kb
            else if (name == "[anon]" || name == "[stack]") { other += kb; if (kb > largest) largest = kb }
            else { libs += kb; if (name ~ /libLLVM/) llvm += kb }
        }
        END { printf "%-15s %5.1f MiB %9.1f MiB %7.1f MiB %7.1f MiB %7.1f MiB %8d\n", size, heap / 1024,
              largest / 1024, (other - largest) / 1024, libs / 1024, llvm / 1024, threads }' "$run/smaps"
done

# Per pixel apart from per frame: the slope of CPU time a frame between the two sizes.
echo
small=${sizes[0]} large=${sizes[1]}
printf '%-12s %19s %19s %18s %16s\n' "" "ms/frame $small" "ms/frame $large" "ms per megapixel" "ms at 0 pixels"
for who in game floor; do
    if [[ $who == game ]]; then a=${game_ms[$small]:-} b=${game_ms[$large]:-}; else a=${floor_ms[$small]:-} b=${floor_ms[$large]:-}; fi
    [[ -n $a && -n $b ]] || continue
    awk -v who="$who" -v small="$small" -v large="$large" -v a="$a" -v b="$b" '
        function mp(s,  d) { split(s, d, "x"); return d[1] * d[2] / 1e6 }
        BEGIN { slope = (b - a) / (mp(large) - mp(small))
                printf "%-12s %19.2f %19.2f %18.2f %16.2f\n", who == "game" ? "game" : "bare window", a, b, slope,
                       a - slope * mp(small) }'
done
if [[ -n ${floor_ms[$small]:-} && -n ${floor_ms[$large]:-} ]]; then
    awk -v ga="${game_ms[$small]}" -v gb="${game_ms[$large]}" -v fa="${floor_ms[$small]}" -v fb="${floor_ms[$large]}" \
        'BEGIN { if (fb > fa) printf "the game does %.2fx the bare window'"'"'s work per pixel\n", (gb - ga) / (fb - fa) }'
fi
