#!/usr/bin/env bash
# install_deps.sh decides who runs apt-get: root itself, a user through
# sudo, and a user without sudo is told that the command needs root. Run with
# stand-ins for id, sudo, dpkg-query and apt-get on a PATH of their own, so
# nothing is installed and the machine's own sudo plays no part.
# Usage: install_deps_test.sh SOURCE_DIR
set -euo pipefail
script=$1/scripts/install_deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The real tools the script calls besides the stand-ins.
mkdir "$work/tools"
for tool in grep env; do ln -s "$(command -v "$tool")" "$work/tools/$tool"; done

# A PATH with the stand-ins: who we are (uid), whether every package is
# installed already (installed=yes|no), whether sudo is there (sudo=yes|no).
# Each call of apt-get is written to calls.log, marked when it came through sudo.
stand_ins() {
  local uid=$1 installed=$2 sudo=$3 dir=$work/$1-$2-$3
  mkdir -p "$dir"
  printf '#!/bin/sh\n[ "$1" = -u ] && echo %s\n' "$uid" >"$dir/id"
  if [ "$installed" = yes ]; then
    printf '#!/bin/sh\necho "install ok installed"\n' >"$dir/dpkg-query"
  else
    printf '#!/bin/sh\nexit 1\n' >"$dir/dpkg-query"
  fi
  printf '#!/bin/sh\necho "${VIA_SUDO:-}apt-get $*" >>"%s/calls.log"\n' "$work" >"$dir/apt-get"
  [ "$sudo" = yes ] && printf '#!/bin/sh\nVIA_SUDO="sudo " exec "$@"\n' >"$dir/sudo"
  chmod +x "$dir"/*
  echo "$dir:$work/tools"
}

# Runs the script as the stand-ins say; sets status, output and calls.
run() {
  rm -f "$work/calls.log"
  status=0
  output=$(PATH=$(stand_ins "$@") "$BASH" "$script" server 2>&1) || status=$?
  calls=$(cat "$work/calls.log" 2>/dev/null || true)
}

run 0 no no
[ "$status" -eq 0 ] || fail "root: exit $status: $output"
[[ $calls == "apt-get update -q"$'\n'"apt-get install -y -q --no-install-recommends g++ "* ]] \
  || fail "root: apt-get not run directly: $calls"

run 1000 no yes
[ "$status" -eq 0 ] || fail "user with sudo: exit $status: $output"
[[ $calls == "sudo apt-get update -q"$'\n'"sudo apt-get install -y -q "* ]] \
  || fail "user with sudo: apt-get not run through sudo: $calls"

run 1000 no no
[ "$status" -eq 1 ] || fail "user without sudo: exit $status, not 1"
[ -z "$calls" ] || fail "user without sudo: apt-get was run: $calls"
grep -q "needs root" <<<"$output" || fail "user without sudo: the message does not say it needs root: $output"
grep -q "g++" <<<"$output" || fail "user without sudo: the message does not name the packages: $output"

run 1000 yes no
[ "$status" -eq 0 ] && [ -z "$calls" ] || fail "nothing missing: exit $status, calls: $calls"

echo "install_deps.sh: root runs apt-get, a user through sudo, a user without sudo is told it needs root"
