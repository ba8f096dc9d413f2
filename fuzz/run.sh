#!/bin/sh
# Builds a fuzz target with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs it for the given number of seconds
# (default 60). Usage: fuzz/run.sh [alpaca] [seconds] [extra libFuzzer options...]
# With no target named, the template target runs. Not part of the test
# suite; the corpus is kept in build/fuzz/corpus (build/fuzz/alpaca/corpus).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$root/build/fuzz"
target=template
if [ "${1:-}" = alpaca ]; then
  target=alpaca
  shift
fi
seconds=${1:-60}
[ $# -gt 0 ] && shift

if [ "$target" = alpaca ]; then
  # The HTTP request path: framer, routing, parameters and the devices'
  # members, over Debian's http_parser, uriparser and nlohmann-json.
  out="$out/alpaca"
  mkdir -p "$out/corpus" "$out/generated"
  cp -n "$here"/alpaca_seeds/* "$out/corpus/" 2>/dev/null || true
  printf '#pragma once\ninline constexpr const char orb_version[] = "fuzz";\n' > "$out/generated/orb_build_info.h"
  clang++ -std=c++20 -g -O1 -Wall -Wextra -Wpedantic -Werror \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" -I"$out/generated" \
    "$here/alpaca_fuzz.cpp" \
    "$root"/alpaca/http_reader.cpp "$root"/alpaca/http_framer.cpp "$root"/alpaca/alpaca_route.cpp \
    "$root"/alpaca/alpaca_parameters.cpp "$root"/alpaca/alpaca_api.cpp "$root"/alpaca/alpaca_device.cpp \
    "$root"/alpaca/device_call.cpp "$root"/alpaca/telescope_device.cpp "$root"/alpaca/focuser_device.cpp \
    "$root"/alpaca/sky_time.cpp "$root"/alpaca/http_response.cpp \
    "$root/text/integer_text.cpp" "$root/text/number_text.cpp" "$root/text/utf8_text.cpp" \
    -lhttp_parser -luriparser \
    -o "$out/alpaca_fuzz"
  cd "$out"
  exec ./alpaca_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=5 \
    -dict="$here/alpaca.dict" "$@" corpus
fi

mkdir -p "$out/corpus"
cp -n "$here"/seeds/* "$out/corpus/" 2>/dev/null || true

clang++ -std=c++20 -g -O1 -Wall -Wextra -Wpedantic -Werror \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" \
  "$here/template_fuzz.cpp" \
  "$root/scope_link/orb_server_object.cpp" \
  "$root/scope_link/coordinate_parsers.cpp" \
  "$root/scope_link/answer_validity.cpp" \
  "$root/scope_link/template_engine.cpp" \
  "$root/settings/settings_file.cpp" \
  -o "$out/template_fuzz"

cd "$out"
exec ./template_fuzz -max_total_time="$seconds" -max_len=512 -timeout=5 \
  -dict="$here/template.dict" "$@" corpus
