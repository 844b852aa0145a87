#!/usr/bin/env bash
# The include-direction check run on a small fixture tree, whose CMakeLists.txt files declare the
# direction: it must report exactly the includes that point against it (a game folder, a sibling
# in the same tier, an engine folder, a relative spelling, folders that are no library, another
# library's internal header, a public header's include of its own library's internal one) and fail,
# while those along it pass (a library's sources and internal headers using its internal ones).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
expected='battle/World.h:2: #include "engine/sound/Beep.h" (engine/sound has no siege_library in a CMakeLists.txt)
battle/World.h:3: #include "extras/Extra.h" (extras has no siege_library in a CMakeLists.txt)
battle/World.h:5: #include "units/internal/Stride.h" (an internal header of units)
engine/core/Timer.h:2: #include "engine/ui/Button.h" (engine/core may not include engine/ui)
screens/Popup.h:2: #include "units/Castle.h" (screens may not include units)
units/Castle.h:2: #include "battle/World.h" (units may not include battle)
units/troops/Soldier.h:3: #include "units/internal/Stride.h" (a public header of units includes its internal one)
vocabulary/Enums.h:2: #include "../units/Castle.h" (vocabulary may not include units)'
status=0
actual="$("$here/../../scripts/check_includes.sh" "$here/include_direction")" || status=$?
if [ "$status" -ne 1 ]; then
  echo "expected the check to fail with status 1, got $status"
  exit 1
fi
if [ "$actual" != "$expected" ]; then
  echo "expected:"; echo "$expected"; echo "reported:"; echo "$actual"
  exit 1
fi
