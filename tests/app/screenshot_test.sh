#!/usr/bin/env bash
# The game program makes real pictures: headless (offscreen) and, when xvfb-run is installed, in a
# window on a virtual display. Each run writes its last frame, which must show the map.
# Usage: screenshot_test.sh GAME CHECKER WORKDIR
set -euo pipefail
game=$1 check=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
export SDL_AUDIODRIVER=dummy

if ! "$game" --headless --frames 120 --size 320x240 --data "$work/data-headless" \
    --screenshot "$work/headless.png" > "$work/headless.log" 2>&1; then
    cat "$work/headless.log"
    if grep -q "No offscreen pictures" "$work/headless.log"; then
        echo "skipped: no OpenGL context can be made"
        exit 77
    fi
    exit 1
fi
"$check" "$work/headless.png" 320 240 map

if command -v xvfb-run >/dev/null 2>&1; then
    # The X11 GL driver is unloaded before the leak check runs, so its own allocations cannot be
    # told apart by module: no leak check for this run.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" xvfb-run -a -s "-screen 0 640x480x24" "$game" --frames 120 --size 320x240 \
        --data "$work/data-window" --screenshot "$work/window.png" 2>&1 | tee "$work/window.log"
    grep -q "Game started (window)" "$work/window.log" || { echo "no window was opened"; exit 1; }
    "$check" "$work/window.png" 320 240 map
else
    echo "xvfb-run is not installed: the window run is left out"
fi
