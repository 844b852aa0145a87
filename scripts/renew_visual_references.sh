#!/usr/bin/env bash
# Renews the visual check's reference images after an intended change of the game's look: finds a
# seeded run for every moment again, renders each headless and writes tests/visual/references/.
# Look at the new images (and git diff --stat) before committing them.
#
# The test build is left as ./test.sh left it. An existing build is only built (its one target),
# never configured again from the preset: that would reset what ./test.sh chose (warnings as errors
# under CI=true) and leave every other target out of date, to be rebuilt by whatever builds next,
# among them cpack in the packaging test, which then replaces test binaries while ctest runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
mkdir -p build && : >build/visual-renew-build.log
if [ ! -f build/test/CMakeCache.txt ]; then
  siege_quietly build/visual-renew-build.log cmake --preset test
fi
echo "Building visual_tests in build/test (log: build/visual-renew-build.log)"
siege_quietly build/visual-renew-build.log cmake --build build/test --target visual_tests -j "$(siege_jobs)"
cd build/test/tests/visual
SIEGE_RENEW_VISUAL_REFERENCES=1 ./visual_tests --gtest_filter=VisualCheck.Renew
echo "References renewed in tests/visual/references/"
