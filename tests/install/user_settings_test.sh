#!/usr/bin/env bash
# The installed program, run by a user without --dir, keeps its files in the
# user's own folder: $XDG_CONFIG_HOME/orb-server, else ~/.config/orb-server,
# made on its first start; nothing goes beside the executable. Run on a
# staged install tree (cmake --install into a temporary prefix), by a user
# who is not root: as root (CI), the program runs as the user nobody.
# Usage: user_settings_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill -KILL "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

chmod 755 "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component server >"$work/install.log" \
  || { cat "$work/install.log"; fail "cmake --install"; }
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
  for _ in $(seq 100); do
    grep -q "running headless" "$work/server.log" && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -qF "running headless in $expected" "$work/server.log" || { cat "$work/server.log"; fail "not running in $expected"; }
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
