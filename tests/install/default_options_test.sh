#!/usr/bin/env bash
# The shipped options file (/etc/default/orb-server) and the README's "Open
# it to the LAN" say the same: each line the README shows is a line of the
# file or one of its commented examples, each option it names is one that
# orb_server takes, and the unit passes every variable of the file to
# orb_server.
# Usage: default_options_test.sh SOURCE_DIR ORB_SERVER
set -euo pipefail
source_dir=$1
orb_server=$2
defaults=$source_dir/packaging/orb-server.default
unit=$source_dir/packaging/orb-server.service.in
fail() { echo "FAIL: $*" >&2; exit 1; }

# The README's block: its indented ORB_ lines between "Open it to the LAN"
# and the next paragraph in bold.
readme_lines=$(awk '/^\*\*Open it to the LAN/ { inside = 1; next } /^\*\*/ { inside = 0 } inside && /^    ORB_/' \
  "$source_dir/README.md" | sed 's/^    //')
[ -n "$readme_lines" ] || fail "the README's \"Open it to the LAN\" shows no ORB_ line"
usage=$("$orb_server" --help)
while IFS= read -r line; do
  grep -qxF -e "$line" -e "#$line" "$defaults" || fail "the README's line is not in the options file: $line"
  for option in $(grep -oE -- '--[a-z0-9-]+' <<<"$line" || true); do
    grep -qE -- "^  $option " <<<"$usage" || fail "orb_server takes no $option (README: $line)"
  done
done <<<"$readme_lines"

for variable in $(grep -oE '^#?ORB_[A-Z_]+=' "$defaults" | tr -d '#=' | sort -u); do
  grep -q "^ExecStart=.*\${\?$variable}\?" "$unit" || fail "the unit does not pass $variable to orb_server"
done
echo "the options file and the README agree on opening the server and its front ends to the LAN"
