#!/bin/sh
# Runs the studio's game against a local configuration service of its own:
#   run_with_service.sh <mirel-config> <served folder> <studio_game> <data dir>
# The service takes a free port; the game is told its address; the service is stopped after.
set -u
tool=$1 served=$2 game=$3 data=$4
log="$data.service.log"
mkdir -p "$data"
"$tool" serve --dir "$served" --port 0 >"$log" 2>&1 &
service=$!
address=""
for _ in $(seq 200); do
  address=$(sed -n 's/^serving .* at \(http[^ ]*\) .*/\1/p' "$log")
  [ -n "$address" ] && break
  sleep 0.05
done
if [ -z "$address" ]; then
  echo "the configuration service did not start:" >&2
  cat "$log" >&2
  kill "$service" 2>/dev/null
  exit 1
fi
"$game" "$address" "$data"
status=$?
kill "$service"
wait "$service" 2>/dev/null
exit $status
