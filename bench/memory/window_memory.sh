#!/usr/bin/env bash
# Peak memory (maximum resident set) of the built game on a late save that opens every bottom tab
# (tabs.txt): 60 s in a window on a virtual display with the default renderer and with the software one, and
# a headless run of the same script that writes a screenshot.
#   bash bench/memory/window_memory.sh [BUILD_DIR]    (default build/release; needs xvfb-run)
# GAME and SAVE_TOOL override the game and the save writer (to measure another build of the game).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
game=${GAME:-$build/app/idlegame}
tool=${SAVE_TOOL:-$build/bench/memory/bench_late_save}
for f in "$game" "$tool"; do [ -x "$f" ] || { echo "window_memory: $f is not built" >&2; exit 2; }; done
command -v xvfb-run > /dev/null || { echo "window_memory: xvfb-run is not installed (tools/setup.sh)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# peak NAME COMMAND...: runs the game on a late save written just before (so no offline time has passed) and
# prints its peak in MB.
peak() {
  local name=$1
  shift
  rm -f "$dir"/save.db*
  "$tool" "$dir/save.db"
  if ! "$@" > "$dir/out.txt" 2>&1; then
    echo "window_memory: $name failed:" >&2
    cat "$dir/out.txt" >&2
    exit 1
  fi
  local kb
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$dir/out.txt")
  printf '%-40s %6d MB\n' "$name" $((kb / 1024))
}

run=(--save "$dir/save.db" --script "$here/tabs.txt" --events /dev/null)
display=(xvfb-run -a -s "-screen 0 1280x1024x24")
export SDL_AUDIODRIVER=dummy
peak "window, default renderer, 60 s" "${display[@]}" /usr/bin/time -v "$game" "${run[@]}" --seconds 60
peak "window, software renderer, 60 s" "${display[@]}" env SDL_RENDER_DRIVER=software \
  /usr/bin/time -v "$game" "${run[@]}" --seconds 60
peak "headless with --shot" /usr/bin/time -v "$game" --headless "${run[@]}" --shot "$dir/shot.png"
