#!/usr/bin/env bash
# Installs the Debian packages a command needs, when any is missing, on
# Debian 12: as root with apt-get, as another user through sudo. Nothing
# missing, it needs neither.
#   install_deps.sh server    building and running the headless server (no Qt)
#   install_deps.sh desktop   and its windows: Qt 6 and the panels' font
#   install_deps.sh test      and the test suite, the desktop view's included
#   install_deps.sh package   the tools that make Debian packages (with one of the above)
# Several may be named at once: install_deps.sh server package.
set -euo pipefail

# The Alpaca front end parses HTTP with the Node.js parser, query strings
# and form bodies with uriparser, and writes JSON with nlohmann's library.
server=(g++ cmake ninja-build make pkg-config libhttp-parser-dev liburiparser-dev nlohmann-json3-dev)
# Qt 6 for the desktop view (its tests run on Qt's offscreen platform, so no
# display is needed); Liberation Sans has the widths the panels were drawn for.
desktop=(qt6-base-dev fonts-liberation2)
# systemd-analyze (package systemd) checks the service unit and rates its
# sandbox; installing it starts no service. curl is the HTTP client of the
# Alpaca front end's tests. The phone page's tests: Node.js runs them (node
# --test) and drives Debian's Chromium through playwright-core, which npm
# installs from tests/package-lock.json (no browser of its own is downloaded).
tests=(libgtest-dev libgmock-dev systemd curl nodejs chromium)
# CPack's Debian generator finds library dependencies with dpkg-shlibdeps
# (dpkg-dev) and tells executables by file.
packaging=(dpkg-dev file fakeroot)

[ $# -gt 0 ] || { echo "usage: $0 server|desktop|test [package]" >&2; exit 2; }
packages=()
for need in "$@"; do
  case "$need" in
    server) packages+=("${server[@]}") ;;
    desktop) packages+=("${server[@]}" "${desktop[@]}") ;;
    test) packages+=("${server[@]}" "${desktop[@]}" "${tests[@]}") ;;
    package) packages+=("${packaging[@]}") ;;
    *) echo "usage: $0 server|desktop|test [package]" >&2; exit 2 ;;
  esac
done

missing=()
# A Node.js from elsewhere (nodesource) carries npm inside its own package.
if [[ " ${packages[*]} " == *" nodejs "* ]] && ! command -v npm >/dev/null; then
  packages+=(npm)
fi
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done

install_missing() {
  [ ${#missing[@]} -gt 0 ] || return 0
  # apt-get must run as root: a user's call goes through sudo.
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null; then
    as_root=(sudo)
  else
    echo "$0: the Debian packages ${missing[*]} are missing, and installing them needs root:" >&2
    echo "run this command as root, or install them as root (apt-get install ${missing[*]}) and run it again" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
install_missing

# playwright-core for the page's browser tests, exactly as locked, when
# tests/node_modules is missing or older than the lock.
for need in "$@"; do
  [ "$need" = test ] || continue
  tests_dir="$(dirname "$0")/../tests"
  if ! [ "$tests_dir/node_modules/.package-lock.json" -nt "$tests_dir/package-lock.json" ]; then
    echo "Installing the browser tests' npm packages (npm ci in tests/)"
    (cd "$tests_dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done
