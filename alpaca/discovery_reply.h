// Alpaca discovery: the answer to a client's UDP probe. Only the probe
// "alpacadiscovery1" is answered, with the port of our HTTP server; any
// other datagram gets nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

constexpr std::string_view alpaca_discovery_probe = "alpacadiscovery1";

std::optional<std::string> discovery_reply(std::string_view datagram, int alpaca_port);
