#!/usr/bin/env bash
# Fails on any #include "..." that points against the dependency direction of the source folders,
# or into another library's internal headers, printing file:line and the include.
# ./scripts/check_includes.sh [TREE]   (TREE: the repository root)
#
# The direction is the one the CMake files declare: each library folder's CMakeLists.txt names its
# target and what it uses (siege_library(<target> ... DEPS <targets...>)); a folder may include
# itself and everything reachable from what it uses. The compiler sees the same thing through each
# library's include root, but only for what it compiles: a header no source of its own library
# includes, and a library folder nested in another one's (modules/analytics/framework inside
# modules/analytics), are seen by this check alone.
#
# A header under an internal/ or detail/ folder belongs to its library: only that library's own
# files include it. detail/ headers may be included by the library's public headers, internal/
# ones only by its sources and other internal headers: the installed packages leave internal/ out.
#
# tests/, bench/, tools/, fuzz/ and examples/ sit above everything and are not checked.
set -euo pipefail
tree="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$tree"

# Every library folder of the product: a CMakeLists.txt with a siege_library call, outside the
# folders that sit above everything (and outside build trees and hidden folders).
mapfile -t cmake_files < <(find . \( -path './build*' -o -path './.*' -o -path ./tests -o -path ./bench \
  -o -path ./tools -o -path ./fuzz -o -path ./examples \) -prune -o -name CMakeLists.txt -print |
  sed 's|^\./||' | sort | while read -r file; do grep -q 'siege_library(' "$file" && echo "$file"; done)
[ ${#cmake_files[@]} -gt 0 ] || exit 0

# "folder: used folders" for every siege_library call, its DEPS mapped from targets to folders
# (targets from outside the tree, like SDL2::SDL2, drop out).
direction=$(awk '
  { sub(/#.*/, ""); text[FILENAME] = text[FILENAME] " " $0 }
  END {
    for (file in text) {
      folder = file; sub(/\/CMakeLists\.txt$/, "", folder)
      rest = text[file]
      while ((start = index(rest, "siege_library(")) > 0) {
        rest = substr(rest, start + length("siege_library("))
        call = substr(rest, 1, index(rest, ")") - 1)
        n = split(call, word, /[ \t]+/)
        target = ""; in_deps = 0; deps = ""
        for (i = 1; i <= n; i++) {
          if (word[i] == "") continue
          if (target == "") { target = word[i]; continue }
          if (word[i] == "DEPS") { in_deps = 1; continue }
          if (word[i] == "EXCLUDE") { in_deps = 0; i++; continue }
          if (in_deps) deps = deps " " word[i]
        }
        folder_of[target] = folder
        uses[folder] = deps
      }
    }
    for (folder in uses) {
      line = folder ":"
      n = split(uses[folder], dep, " ")
      for (i = 1; i <= n; i++) if (dep[i] in folder_of) line = line " " folder_of[dep[i]]
      print line
    }
  }' "${cmake_files[@]}" | sort)

[ -n "$direction" ] || exit 0
folders=$(printf '%s\n' "$direction" | sed 's/:.*//')
mapfile -t sources < <(for folder in $folders; do
  find "$folder" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inl' \)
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
    # The longest library folder that path lies in; "" when none.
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
        # A source folder that is no library: not reachable from any checked folder.
        if (top != target && system("test -d \"" top "\"") == 0) {
          printf "%s:%s: #include \"%s\" (%s has no siege_library in a CMakeLists.txt)\n", file, line, include, top
          bad = 1
        }
        next
      }
      if (!((from, to) in allowed)) {
        printf "%s:%s: #include \"%s\" (%s may not include %s)\n", file, line, include, from, to
        bad = 1
      } else if (from != to && substr(target, length(to) + 2) ~ /(^|\/)(internal|detail)\//) {
        printf "%s:%s: #include \"%s\" (an internal header of %s)\n", file, line, include, to
        bad = 1
      } else if (from == to && file ~ /\.(h|inl)$/ && substr(file, length(from) + 2) !~ /(^|\/)internal\// &&
                 substr(target, length(to) + 2) ~ /(^|\/)internal\//) {
        printf "%s:%s: #include \"%s\" (a public header of %s includes its internal one)\n", file, line, include, to
        bad = 1
      }
    }
    END { exit bad }'
