#!/usr/bin/env bash
# Plants small git trees and checks what tools/check_layers.sh says about them.
#   check_layers_test.sh PATH/TO/check_layers.sh
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME: a fresh git tree for one case; plant PATH LINE...: a tracked file of those lines.
tree() {
  dir=$work/$1
  mkdir -p "$dir" && git -C "$dir" init -q
}
plant() {
  local path=$1
  shift
  mkdir -p "$(dirname "$dir/$path")"
  printf '%s\n' "$@" >"$dir/$path"
  git -C "$dir" add "$path"
}
fail() {
  echo "FAIL [$case]: $*"
  failures=$((failures + 1))
}
# run CASE RC [LINE...]: the check exits RC and prints every LINE (whole lines); with RC 1 it names nothing else.
run() {
  case=$1 want=$2
  shift 2
  out=$(bash "$check" "$dir" 2>&1)
  rc=$?
  [ "$rc" = "$want" ] || fail "exit $rc, want $want; output:"$'\n'"$out"
  for line in "$@"; do
    grep -qxF -- "$line" <<<"$out" || fail "missing line: $line"$'\n'"output:"$'\n'"$out"
  done
  if [ "$want" = 1 ]; then
    named=$(grep -c ': includes ' <<<"$out")
    want_named=$(printf '%s\n' "$@" | grep -c ': includes ')
    [ "$named" = "$want_named" ] || fail "names $named includes, want $want_named; output:"$'\n'"$out"
  fi
}

# A clean tree: includes point down or sideways, SDL stays in its backends and their tests, tests and tools include
# any layer, an untracked file is not read.
tree clean
plant engine/core/Node.h '#pragma once' '#include <vector>'
plant engine/render/Drawer.cpp '#include <SDL.h>' '#include <SDL_ttf.h>' '#include "engine/core/Node.h"'
plant engine/sdl/Host.cpp '#include <SDL2/SDL.h>'
plant engine/mixer/SdlAudio.cpp '#include <SDL_mixer.h>'
plant framework/View.h '#pragma once' '#include "engine/core/Node.h"'
plant framework/View.cpp '#include "View.h"' '  #  include "framework/View.h"'
plant economy/GamePanel.cpp '#include "framework/View.h"' '#include "../engine/core/Node.h"'
plant game/Boot.cpp '#include "economy/GamePanel.h"' '#include "tutorial/Guide.h"'
plant app/main.cpp '#include "game/Boot.h"' '#include <SDL.h>'
plant tests/engine/render/DrawerTest.cpp '#include <SDL.h>' '#include "app/AppOptions.h"'
plant tests/economy/GameTest.cpp '#include "game/Boot.h"' '#include "tests/support/GameHarness.h"'
plant bench/engine/render/DrawBench.cpp '#include <SDL.h>'
plant tools/artgen/main.cpp '#include <SDL_image.h>' '#include "engine/ui/Templates.h"'
mkdir -p "$dir/engine/base" && printf '#include "app/main.h"\n#include <SDL.h>\n' >"$dir/engine/base/Untracked.cpp"
run clean 0

# Upward includes, written from the root or relative to the file, and SDL outside the backends.
tree upward
plant engine/core/Node.h '#pragma once'
plant framework/View.cpp '#include "engine/core/Node.h"' '#include "economy/GamePanel.h"'
plant economy/ProfitItem.cpp '#include "framework/View.h"' '#include "../goals/AchievementPanel.h"'
plant engine/core/Engine.cpp '#include "engine/core/Node.h"' '#include "framework/Controller.h"'
plant goals/Task.cpp '#include "tutorial/Guide.h"' '#include "economy/GamePanel.h"'
plant tutorial/Guide.cpp '#include "game/Boot.h"'
plant game/Boot.cpp '#include "app/AppOptions.h"'
plant economy/Sound.cpp '#include <SDL2/SDL_mixer.h>'
plant engine/audio/AudioService.cpp '#include <SDL.h>'
plant tests/framework/ViewTest.cpp '#include "economy/GamePanel.h"' '#include <SDL.h>'
plant tools/langconv/main.cpp '#include <SDL.h>'
run upward 1 \
  'framework/View.cpp:2: includes "economy/GamePanel.h": framework is below economy and may not include it' \
  'economy/ProfitItem.cpp:2: includes "goals/AchievementPanel.h": economy is below goals and may not include it' \
  'engine/core/Engine.cpp:2: includes "framework/Controller.h": engine is below framework and may not include it' \
  'goals/Task.cpp:1: includes "tutorial/Guide.h": goals is below tutorial and may not include it' \
  'tutorial/Guide.cpp:1: includes "game/Boot.h": tutorial is below game and may not include it' \
  'game/Boot.cpp:1: includes "app/AppOptions.h": game is below app and may not include it' \
  'economy/Sound.cpp:1: includes <SDL2/SDL_mixer.h>: SDL belongs in the backends only (SDL_ALLOWED in tools/check_layers.sh)' \
  'engine/audio/AudioService.cpp:1: includes <SDL.h>: SDL belongs in the backends only (SDL_ALLOWED in tools/check_layers.sh)' \
  'tests/framework/ViewTest.cpp:2: includes <SDL.h>: SDL belongs in the backends only (SDL_ALLOWED in tools/check_layers.sh)' \
  'tools/langconv/main.cpp:1: includes <SDL.h>: SDL belongs in the backends only (SDL_ALLOWED in tools/check_layers.sh)' \
  'check_layers: 10 upward or SDL include(s)'

# A file in a layer folder that shares a name with a root folder resolves to the tracked file beside it.
tree beside
plant economy/game/Rules.h '#pragma once'
plant economy/Item.cpp '#include "game/Rules.h"'
run beside 0

if ((failures)); then
  echo "check_layers_test: $failures failure(s)"
  exit 1
fi
echo "check_layers_test: all cases pass"
