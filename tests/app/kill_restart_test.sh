#!/usr/bin/env bash
# kill -9 at random moments of an automated session, each followed by a start on the same data folder: once a
# player is stored, every start signs in as that player (no new sign-up) and reaches the map with the state the
# server holds.
# Usage: kill_restart_test.sh GAME RUNS WORKDIR [SEED]
set -euo pipefail
game=$1 runs=$2 work=$3
RANDOM=${4:-$$}
rm -rf "$work" && mkdir -p "$work"
data="$work/data"
export SDL_AUDIODRIVER=dummy
# A process killed with -9 leaves no leak report; the checked starts still run under the sanitizers.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

stored_user() {
    python3 -c 'import json,sys
try:
    print(json.load(open(sys.argv[1]))["PLAYER_USERID"]["v"])
except Exception:
    print("")' "$data/prefs.json"
}

user=""
for run in $(seq "$runs"); do
    # Anywhere from the start-up to deep in the scenario (sign-up, challenges, purchases, the restart step).
    delay_ms=$(( 300 + RANDOM % 9000 ))
    "$game" --headless --no-draw --autoplay --test-mode --mute --data "$data" > "$work/session-$run.log" 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    before=$(stored_user)
    [ -z "$user" ] || [ "$before" = "$user" ] || {
        echo "run $run: the stored player changed from $user to '$before' after kill -9 at ${delay_ms} ms"; exit 1; }

    log="$work/start-$run.log"
    status=0
    timeout 120 "$game" --headless --no-draw --frames 400 --fps 200 --test-mode --mute --data "$data" > "$log" 2>&1 ||
        status=$?
    [ "$status" -eq 0 ] || { cat "$log"; echo "run $run: the start after kill -9 at ${delay_ms} ms exited with $status"; exit 1; }
    grep -q "Game state Main" "$log" || { cat "$log"; echo "run $run: the start never reached the map"; exit 1; }
    grep -q "GetPlayerStateLoadingTask completed" "$log" ||
        { cat "$log"; echo "run $run: the player state was not read"; exit 1; }
    after=$(stored_user)
    [ -n "$after" ] || { echo "run $run: no player is stored after the start"; exit 1; }
    if [ -n "$before" ]; then
        [ "$after" = "$before" ] || { echo "run $run: signed in as $after, not the stored $before"; exit 1; }
        if grep -q "Send http request for SignUpGuestCommand" "$log"; then
            cat "$log"; echo "run $run: a new guest was signed up although $before was stored"; exit 1
        fi
    fi
    if grep -q "Http response unreadable\|Unreadable player state" "$log"; then
        cat "$log"; echo "run $run: an answer could not be read"; exit 1
    fi
    user=$after
    echo "run $run: killed at ${delay_ms} ms, signed in again as $user"
done
echo "all $runs runs signed in as the same player"
