#!/usr/bin/env bash
# The README's commands name no version, so they stay true at every release:
# the version lives in the project line of CMakeLists.txt and nowhere else in
# the sources.
# Usage: readme_commands_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^project(orb_server VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "CMakeLists.txt names no version in its project line"

# The README's commands: its indented lines (code blocks) and `quoted` ones.
commands=$( { grep -E '^    ' "$source_dir/README.md" || true; grep -oE '`[^`]+`' "$source_dir/README.md" || true; } )
# A version stands after the package's name, as orb-server_X.Y.Z_amd64.deb,
# or after a v, as vX.Y.
if versioned=$(grep -E '(_|[^a-z]v)[0-9]+\.[0-9]+' <<<"$commands"); then
  echo "$versioned"
  fail "a command of the README names a version"
fi

# Every file of the sources but the build's own (CMake is the one place) and
# the npm packages the browser tests install.
cd "$source_dir"
if named=$(grep -rnF --exclude-dir=build --exclude-dir=.git --exclude-dir=node_modules --exclude=CMakeLists.txt "$version" .); then
  echo "$named"
  fail "version $version is written outside CMakeLists.txt"
fi
echo "the README's commands name no version; $version is written in CMakeLists.txt only"
