#!/usr/bin/env bash
# Checks that the #include lines of the tracked C++ files point down the layers and keep SDL in its backends.
# Exits 1 naming every offending file, line and include; 0 when there is none.
#
#   tools/check_layers.sh [ROOT]    ROOT: a git checkout (default: this repository)
#
# Layers, lowest first; a file may include its own layer and those below it. tests/, bench/ and tools/ may include
# any layer (they include what they test or generate with).
LAYERS=(engine framework economy battles goals tutorial game app)
# Where SDL headers may be included: a folder (everything below it) or a single file. tests/X and bench/X count as
# X, so the backends' own tests may include SDL too.
SDL_ALLOWED=(
  engine/render
  engine/sdl
  engine/mixer
  app
  tools/artgen
)
set -euo pipefail

root=${1:-"$(dirname "$0")/.."}
cd "$root"

# Quoted includes are resolved against the including file's folder when they start with ./ or ../ or a tracked
# file is there, else against the repository root (how the build's include path finds them).
tracked=$(mktemp)
trap 'rm -f "$tracked"' EXIT
git ls-files -- '*.h' '*.hh' '*.hpp' '*.hxx' '*.inl' '*.ipp' '*.c' '*.cc' '*.cpp' '*.cxx' >"$tracked"

includes=$(mktemp)
trap 'rm -f "$tracked" "$includes"' EXIT
# grep exits 1 for a batch of files without includes; a file it cannot read is not tracked content.
tr '\n' '\0' <"$tracked" |
  xargs -0 -r grep -HnsE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' >"$includes" || true

awk -v layers="${LAYERS[*]}" -v sdl_allowed="${SDL_ALLOWED[*]}" -v nfiles="$(wc -l <"$tracked")" '
    # First pass: the tracked file list.
    FNR == NR { known[$0] = 1; next }

    function normalize(p,    parts, n, i, out, k, res) {
      n = split(p, parts, "/")
      k = 0
      for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
        out[++k] = parts[i]
      }
      res = ""
      for (i = 1; i <= k; i++) res = res (i > 1 ? "/" : "") out[i]
      return res
    }
    function first(p) { sub(/\/.*/, "", p); return p }
    function dirname(p) { if (p !~ /\//) return ""; sub(/\/[^\/]*$/, "", p); return p }
    function sdl_ok(p,    i) {
      for (i = 1; i <= nallowed; i++)
        if (p == allowed[i] || index(p, allowed[i] "/") == 1) return 1
      return 0
    }

    BEGIN {
      n = split(layers, names, " ")
      for (i = 1; i <= n; i++) rank[names[i]] = i
      nallowed = split(sdl_allowed, allowed, " ")
      bad = 0
    }

    {
      # grep -Hn output: file:line:text
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)

      inc = text
      sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*/, "", inc)
      quoted = substr(inc, 1, 1) == "\""
      inc = substr(inc, 2)
      sub(/[">].*/, "", inc)

      target = inc
      if (quoted) {
        local = normalize(dirname(file) "/" inc)
        if ((local in known) || inc ~ /^\.\.?\//) target = local
      }

      top = first(file)
      # A test or benchmark stands where the code it exercises stands.
      subject = file
      if (top == "tests" || top == "bench") subject = substr(file, length(top) + 2)

      if (inc ~ /^(SDL2\/)?SDL[A-Za-z0-9_]*\.h$/ && !sdl_ok(subject)) {
        printf "%s:%s: includes <%s>: SDL belongs in the backends only (SDL_ALLOWED in tools/check_layers.sh)\n", file, line, inc
        bad++
      }

      if ((top in rank) && (first(target) in rank) && rank[first(target)] > rank[top]) {
        printf "%s:%s: includes \"%s\": %s is below %s and may not include it\n", file, line, target, top, first(target)
        bad++
      }
    }

    END {
      if (bad) { printf "check_layers: %d upward or SDL include(s)\n", bad; exit 1 }
      printf "check_layers: %d files, every include points down\n", nfiles
    }
  ' "$tracked" "$includes"
