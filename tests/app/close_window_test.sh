#!/usr/bin/env bash
# Closing the game's window stops it cleanly: the game and its embedded server stop, its data is written.
# Runs on a virtual display; skipped when xvfb-run is not installed.
# Usage: close_window_test.sh GAME CLOSER WORKDIR
set -euo pipefail
game=$1 closer=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
export SDL_AUDIODRIVER=dummy
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "skipped: xvfb-run is not installed"
    exit 77
fi
# As in the screenshot test, no leak check for the X11 GL driver's own allocations.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
status=0
xvfb-run -a -s "-screen 0 640x480x24" bash -c '
    timeout 120 "$1" --size 320x240 --data "$2/data" > "$2/game.log" 2>&1 &
    pid=$!
    # Closed once the player is on the map, past sign-up and the first commands.
    for i in $(seq 600); do grep -q "Game state Main" "$2/game.log" && break; sleep 0.1; done
    "$3" "Voxel Islands" 60 || { kill $pid; wait $pid; exit 3; }
    wait $pid' _ "$game" "$work" "$closer" || status=$?
cat "$work/game.log"
[ "$status" -eq 0 ] || { echo "the game exited with $status after its window was asked to close"; exit 1; }
grep -q "Game started (window)" "$work/game.log" || { echo "no window was opened"; exit 1; }
grep -q "Game state Main" "$work/game.log" || { echo "the map never showed"; exit 1; }
grep -q "Game stopped after" "$work/game.log" || { echo "the game did not stop cleanly"; exit 1; }
for f in prefs.json devserver.db; do
    [ -s "$work/data/$f" ] || { echo "no $f in the data folder"; exit 1; }
done
echo "closed cleanly"
