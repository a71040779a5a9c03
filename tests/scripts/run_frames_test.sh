#!/usr/bin/env bash
# scripts/run plays until the window is closed: it starts the game with --frames 0, and a --frames the
# caller gives wins over it. The script runs in a copy of the tree with its build steps stubbed out.
set -euo pipefail
source_dir=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/scripts" "$tmp/bin" "$tmp/build/app"
cp "$source_dir/scripts/run" "$tmp/scripts/run"
printf '#!/usr/bin/env bash\necho "$(pwd)/build"\n' > "$tmp/scripts/setup"
printf '#!/usr/bin/env bash\nexit 0\n' > "$tmp/bin/cmake"
printf '#!/usr/bin/env bash\nprintf "%%s\\n" "$@"\n' > "$tmp/build/app/game"
chmod +x "$tmp/scripts/setup" "$tmp/bin/cmake" "$tmp/build/app/game"

# The frame count the game takes: the last --frames on its command line.
frames() { PATH="$tmp/bin:$PATH" "$tmp/scripts/run" "$@" | awk 'f { n = $0; f = 0 } $0 == "--frames" { f = 1 } END { print n }'; }

fail=0
check() {
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: frames '$2', expected '$3'"
        fail=1
    fi
}
check "plain run" "$(frames)" 0
check "with other arguments" "$(frames --size 540x960)" 0
check "frames given" "$(frames --frames 120)" 120
check "autoplay" "$(frames --autoplay)" 0
exit $fail
