#!/usr/bin/env bash
# The installed program, run by a user without --dir, keeps its files in the
# user's own folder: $XDG_CONFIG_HOME/orb-server, else ~/.config/orb-server,
# made on its first start; nothing goes beside the executable. Run on a
# staged install tree (cmake --install into a temporary prefix), by a user
# who is not root: as root (CI), the program runs as the user nobody.
# Usage: user_settings_test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/staged_install.bash"

# The user must reach the program in the work folder.
chmod 755 "$work"
prefix=$work/prefix
stage_install "$prefix" --component server
installed=$(ls "$prefix/bin")

home=$work/home
mkdir "$home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534:65534 "$home"
fi

# Starts the installed server headless as the user with the environment
# given, waits until it runs, stops it (SIGTERM saves the settings) and
# checks that server.ini came into the folder expected.
run_and_stop() {
  local expected=$1
  shift
  env -i PATH=/usr/bin:/bin HOME="$home" ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@" \
    "${as_user[@]}" "$prefix/bin/orb_server" --headless >"$work/server.log" 2>&1 &
  server_pid=$!
  wait_for_output "$work/server.log" "running headless in $expected" \
    || { cat "$work/server.log"; fail "not running in $expected"; }
  kill -TERM "$server_pid"
  local status=0
  wait "$server_pid" || status=$?
  server_pid=
  [ "$status" -eq 0 ] || { cat "$work/server.log"; fail "the server exited with $status"; }
  grep -qi '^\[main\]' "$expected/server.ini" 2>/dev/null \
    || { cat "$work/server.log"; fail "no settings saved in $expected/server.ini"; }
  [ "$(stat -c %u "$expected/server.ini")" = "$(stat -c %u "$home")" ] || fail "server.ini is not the user's"
}

run_and_stop "$home/cfg/orb-server/" XDG_CONFIG_HOME="$home/cfg"
run_and_stop "$home/.config/orb-server/"
[ "$(ls "$prefix/bin")" = "$installed" ] || fail "files were written beside the executable: $(ls "$prefix/bin")"
echo "the installed server, run by a user, keeps its settings in \$XDG_CONFIG_HOME/orb-server (else ~/.config/orb-server)"
