# Sourced by the tests of the installed tree: a work folder removed at exit
# (and a server started there, $server_pid, killed), fail, the staged
# install, and the wait for a line of a server's output. Needs $build.
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill -KILL "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# cmake --install of the build into PREFIX; further arguments go to it.
stage_install() {
  local prefix=$1
  shift
  cmake --install "$build" --prefix "$prefix" "$@" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
}

# Waits up to 10 s for TEXT in the server's output FILE; stops early when
# the server has ended.
wait_for_output() {
  local file=$1 text=$2
  for _ in $(seq 100); do
    grep -qF "$text" "$file" && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -qF "$text" "$file"
}
