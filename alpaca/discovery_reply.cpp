/*
 * Answers only a datagram exactly equal to the probe, with the JSON {"AlpacaPort": port}.
 */
#include "alpaca/discovery_reply.h"

#include <nlohmann/json.hpp>

std::optional<std::string> discovery_reply(std::string_view datagram, int alpaca_port) {
    if (datagram != alpaca_discovery_probe) return std::nullopt;
    return nlohmann::json{{"AlpacaPort", alpaca_port}}.dump();
}
