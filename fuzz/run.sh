#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (address and undefined-behaviour sanitizers, float-cast
# overflow among them) and runs each for SECONDS, one after another:
#   fuzz/run.sh SECONDS [HARNESS...]
# Fails when any harness finds a crash, a sanitizer report, a leak or a time-out; the input that
# showed it is kept as build/fuzz/findings/<harness>/crash-* (replay: build/fuzz/fuzz/<harness>_fuzz FILE).
# Seeds stay in fuzz/corpus/<harness>; what a run learns grows in build/fuzz/corpus/<harness>.
# FUZZ_JOBS sets the build's parallel jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [HARNESS...]}
shift
source scripts/setup.sh
siege_install_packages
siege_install_packages "${SIEGE_FUZZ_PACKAGES[@]}"

cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DSIEGE_FUZZ=ON -DSIEGE_BUILD_TESTS=OFF -DSIEGE_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzzers -j "${FUZZ_JOBS:-4}"

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do harnesses+=("$(basename "$source" _fuzz.cpp)"); done
fi

failed=()
for name in "${harnesses[@]}"; do
  work=build/fuzz/corpus/$name
  findings=build/fuzz/findings/$name
  mkdir -p "$work" "$findings"
  # One dictionary per run: the JSON tokens (for the harnesses that read JSON) and the harness's own.
  dict=build/fuzz/$name.dict
  cat "fuzz/dict/$name.dict" > "$dict"
  case "$name" in
    duration | preferences | replay* | svg | wav | config_serve) ;;
    *) cat fuzz/dict/json_common.dict >> "$dict" ;;
  esac
  log=build/fuzz/$name.log
  # stderr of the code under test is closed (it logs on every refused input); libFuzzer and the
  # sanitizers report on a descriptor of their own.
  if "build/fuzz/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -close_fd_mask=2 -print_final_stats=1 -dict="$dict" \
      -artifact_prefix="$findings/" "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    result=ok
  else
    result=FINDING
    failed+=("$name")
  fi
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  printf '%-16s %-8s %12s executions in %ss  (log: %s)\n' "$name" "$result" "$executions" "$seconds" "$log"
  if [ "$result" != ok ]; then grep -E 'ERROR|SUMMARY|Test unit written|deadly signal' "$log" | head -8; fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz/run.sh: findings in: ${failed[*]}"
  exit 1
fi
