#!/usr/bin/env bash
# Sets up, builds (debug, sanitizers) and runs every test. Exits non-zero on any failure. JOBS (default: every
# core) is how many compilations and tests run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
JOBS=${JOBS:-$(nproc)}
cmake --preset dev
cmake --build --preset dev -j "$JOBS"
ctest --preset dev -j "$JOBS"
