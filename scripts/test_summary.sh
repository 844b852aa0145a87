#!/usr/bin/env bash
# Prints a ctest run as one line per test binary, then every failed test with its output in full,
# then ctest's own totals: scripts/test_summary.sh TESTS RUN_LOG
# TESTS is `ctest -N -V` of the same build (which binary runs each test); RUN_LOG the output of
# `ctest --output-on-failure`.
set -euo pipefail
awk '
  FNR == NR {
    if (match($0, /Test command: [^ ]+/)) {
      binary = substr($0, RSTART + 14, RLENGTH - 14)
      sub(/.*\//, "", binary)
    } else if (match($0, /^ *Test +#[0-9]+:/)) {
      number = substr($0, RSTART, RLENGTH)
      sub(/^.*#/, "", number)
      owner[number + 0] = binary
    }
    next
  }
  /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / {
    inFailure = 0
    line = $0
    match(line, /#[0-9]+:/)
    number = substr(line, RSTART + 1, RLENGTH - 2) + 0
    line = substr(line, RSTART + RLENGTH + 1)
    sub(/ +[0-9.]+ sec$/, "", line)
    match(line, /\.+ *[^.]*$/)
    name = substr(line, 1, RSTART - 1)
    sub(/ +$/, "", name)
    status = substr(line, RSTART)
    sub(/^\.+ *(\*\*\*)?/, "", status)
    binary = (number in owner) ? owner[number] : "(unknown)"
    if (!(binary in total)) order[++binaries] = binary
    total[binary] += 0
    # A whole-binary run (<binary>.whole) is one result for the binary, not one more test.
    if (name ~ /\.whole$/) {
      whole[binary] = status
      if (status == "Passed") next
      failures[++failureCount] = binary ": the whole binary in one process (" status ")"
      inFailure = failureCount
      wholeFailure[failureCount] = 1
      next
    }
    total[binary]++
    if (status == "Passed") { passed[binary]++; next }
    if (status == "Skipped") { skipped[binary]++; next }
    failed[binary]++
    failures[++failureCount] = binary ": " name " (" status ")"
    inFailure = failureCount
    next
  }
  /^ *Start +[0-9]+: / { inFailure = 0; next }
  /^[0-9]+% tests passed/ { inFailure = 0; afterSummary = 1 }
  afterSummary { if ($0 != "") tail = tail $0 "\n"; next }
  # Of a whole binary only the failures are shown: its output is that of every test in it.
  inFailure && wholeFailure[inFailure] {
    if ($0 ~ /: Failure$/ || $0 ~ /^\[  FAILED  \]/) inMessage = 1
    else if ($0 ~ /^\[/) inMessage = 0
    if (inMessage) output[inFailure] = output[inFailure] $0 "\n"
    next
  }
  inFailure { output[inFailure] = output[inFailure] $0 "\n" }
  END {
    for (i = 1; i <= binaries; i++) {
      b = order[i]
      if (total[b] > 0) {
        text = sprintf("%-36s %4d passed", b, passed[b])
        if (skipped[b]) text = text sprintf(", %d skipped", skipped[b])
        if (failed[b]) text = text sprintf(", %d FAILED", failed[b])
      } else {
        text = sprintf("%-36s", b)
      }
      if (b in whole) text = text sprintf("%s whole run %s", total[b] > 0 ? ";" : "", whole[b] == "Passed" ? "passed" : "FAILED")
      print text
    }
    for (i = 1; i <= failureCount; i++) {
      print ""
      print "FAILED " failures[i]
      printf "%s", output[i]
    }
    if (failureCount) print ""
    printf "%s", tail
  }
' "$1" "$2"
