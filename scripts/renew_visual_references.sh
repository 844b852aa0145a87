#!/usr/bin/env bash
# Renews the visual check's reference images after an intended change of the game's look: finds a
# seeded run for every moment again, renders each headless and writes tests/visual/references/.
# Look at the new images (and git diff --stat) before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset test >/dev/null
cmake --build --preset test --target visual_tests -j 6
cd build/test/tests/visual
SIEGE_RENEW_VISUAL_REFERENCES=1 ./visual_tests --gtest_filter=VisualCheck.Renew
echo "References renewed in tests/visual/references/"
