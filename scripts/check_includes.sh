#!/usr/bin/env bash
# Fails on any #include "..." that points against the dependency direction of the source folders,
# printing file:line and the include. ./scripts/check_includes.sh [TREE]   (TREE: the repository root)
#
# The direction, lowest first:
#   engine (its own order below) <- modules (their own order below) <- vocabulary
#     <- input, units, screens <- battle <- app
# input, units and screens are one tier: none of them includes another; what they share is in the
# vocabulary. tests/, bench/, tools/, fuzz/ and examples/ sit above everything and are not checked.
#
# The table names what each folder uses directly (the same as its CMake DEPS); a folder may include
# itself and everything reachable from what it uses. A folder not in the table may not be included
# from a checked one: a new library folder gets its row here.
set -euo pipefail
tree="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

read -r -d '' direction <<'EOF' || true
engine/platform:
engine/async: engine/platform
engine/di: engine/platform
engine/core: engine/di engine/async engine/platform
engine/tween: engine/core
engine/physics: engine/core
engine/input: engine/core
engine/render: engine/core
engine/ui: engine/render engine/input engine/tween engine/audio
engine/audio: engine/platform
engine/services: engine/ui engine/physics
engine/data: engine/core
modules/analytics/framework: engine/platform engine/async
modules/user_consent: modules/analytics/framework engine/core
modules/user_consent/popups: modules/user_consent engine/ui
modules/game_configuration: modules/analytics/framework engine/core engine/platform
modules/analytics: modules/analytics/framework modules/user_consent engine/core engine/async
vocabulary: engine/ui engine/physics engine/audio modules/analytics modules/game_configuration modules/user_consent/popups
input: vocabulary
units: vocabulary
screens: vocabulary
battle: vocabulary input units screens engine/data
drivers: battle
app: drivers battle engine/services
EOF

cd "$tree"
folders=$(printf '%s\n' "$direction" | sed 's/:.*//')
mapfile -t sources < <(for folder in $folders; do
  [ -d "$folder" ] && find "$folder" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inl' \)
done | sort -u)
[ ${#sources[@]} -gt 0 ] || exit 0

# Prints every quoted include as file<TAB>line<TAB>include, then lets awk judge them.
grep -nH '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${sources[@]}" |
  sed -E 's/^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1\t\2\t\3/' |
  awk -F'\t' -v direction="$direction" '
    BEGIN {
      n = split(direction, lines, "\n")
      for (i = 1; i <= n; i++) {
        split(lines[i], parts, ":")
        folder = parts[1]
        known[folder] = 1
        uses[folder] = parts[2]
      }
      # Everything each folder may include: the closure of what it uses.
      for (folder in known) {
        delete seen
        stack[1] = folder; depth = 1
        while (depth > 0) {
          f = stack[depth--]
          if (f in seen) continue
          seen[f] = 1
          allowed[folder, f] = 1
          m = split(uses[f], next_folders, " ")
          for (j = 1; j <= m; j++) if (next_folders[j] != "") stack[++depth] = next_folders[j]
        }
      }
      bad = 0
    }
    # The longest folder of the table that path lies in; "" when none.
    function folder_of(path,    best, folder) {
      best = ""
      for (folder in known)
        if (index(path, folder "/") == 1 && length(folder) > length(best)) best = folder
      return best
    }
    function directory_of(path) {
      if (path !~ /\//) return ""
      sub(/\/[^\/]*$/, "", path)
      return path
    }
    {
      file = $1; line = $2; include = $3
      from = folder_of(file)
      target = include
      # An include found next to the including file is that file, whatever its spelling.
      dir = directory_of(file)
      if (dir != "" && (getline probe < (dir "/" include)) >= 0) {
        close(dir "/" include)
        target = dir "/" include
        while (sub(/[^\/]+\/\.\.\//, "", target)) {}
        gsub(/\.\//, "", target)
      }
      to = folder_of(target)
      if (to == "") {
        top = target; sub(/\/.*/, "", top)
        # engine/ and modules/ hold one library per sub-folder.
        if (top == "engine" || top == "modules") {
          top = target; sub(/\/[^\/]*$/, "", top)
          if (split(top, part, "/") > 2) top = part[1] "/" part[2]
        }
        # A source folder outside the table: not reachable from any checked folder.
        if (top != target && system("test -d \"" top "\"") == 0) {
          printf "%s:%s: #include \"%s\" (%s is not in the dependency table of scripts/check_includes.sh)\n", file, line, include, top
          bad = 1
        }
        next
      }
      if (!((from, to) in allowed)) {
        printf "%s:%s: #include \"%s\" (%s may not include %s)\n", file, line, include, from, to
        bad = 1
      }
    }
    END { exit bad }'
