#!/usr/bin/env bash
# The systemd unit as cmake --install writes it passes systemd-analyze
# verify, and its sandbox rates under 3 ("OK") in systemd-analyze security,
# read from the file (no systemd needs to run). Skipped (exit 77) where
# systemd-analyze is not installed (scripts/test.sh installs it).
# Usage: service_unit_test.sh BUILD_DIR
set -euo pipefail
build=$1
if ! command -v systemd-analyze >/dev/null; then
  echo "SKIPPED: systemd-analyze is not installed (apt-get install systemd)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" --component server >/dev/null
unit=$work/prefix/lib/systemd/system/orb-server.service
# verify complains of nothing it can check but the unit itself: any line on
# its output is a fault of the unit.
output=$(systemd-analyze verify "$unit" 2>&1) || { echo "$output"; echo "FAIL: systemd-analyze verify"; exit 1; }
if [ -n "$output" ]; then
  echo "$output"
  echo "FAIL: systemd-analyze verify has remarks on the unit"
  exit 1
fi

# The rating of a unit file needs systemd 250 or later (--offline). The
# threshold counts tenths and passes a rating at or below it: 29 is under 3.
rating=$(systemd-analyze security --offline=true --threshold=29 "$unit" 2>&1) \
  || { echo "$rating"; echo "FAIL: the unit's exposure rates 3 or more"; exit 1; }
echo "systemd-analyze verify: the unit passes; security: ${rating##*$'\n'}"
