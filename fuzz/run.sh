#!/bin/sh
# Builds the fuzz targets with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build/fuzz), then runs one of them, or each
# in turn, for the given number of seconds (default 60).
#   fuzz/run.sh TARGET|all [SECONDS] [extra libFuzzer options...]
#   targets: template, request, lx200_framing, stellarium_framing, ini_reader, alpaca
# Each target's corpus grows in build/fuzz/corpus/TARGET from fuzz/seeds/TARGET;
# an input that breaks a target is written to build/fuzz/ (crash-*): once
# mended, add it to fuzz/seeds/TARGET, which the test suite replays.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$root/build/fuzz"
targets=${1:-all}
[ $# -gt 0 ] && shift
seconds=${1:-60}
[ $# -gt 0 ] && shift
[ "$targets" = all ] && targets="template request lx200_framing stellarium_framing ini_reader alpaca"

launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORB_FUZZ=ON -DORB_QT=OFF $launcher >/dev/null
for target in $targets; do
  cmake --build "$out" --target "${target}_fuzz"
done

cd "$out"
for target in $targets; do
  mkdir -p "corpus/$target"
  cp -n "$here/seeds/$target"/* "corpus/$target/" 2>/dev/null || true
  dict=""
  [ -f "$here/$target.dict" ] && dict="-dict=$here/$target.dict"
  # A request input runs a whole program's processor line by line: kept to
  # a few lines (a line is at most 240 characters), it runs fast enough.
  max_len=4096
  [ "$target" = request ] && max_len=512
  "./fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=$max_len -timeout=5 $dict "$@" "corpus/$target"
done
