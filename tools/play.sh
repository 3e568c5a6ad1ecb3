#!/usr/bin/env bash
# Sets up, builds (optimised) and starts the game. Extra arguments go to the game. JOBS (default: every core)
# is how many compilations run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release
cmake --build --preset release -j "${JOBS:-$(nproc)}"
exec ./build/release/app/idlegame "$@"
