// Where an Alpaca request goes, from its target: one of the management
// calls, a device member (/api/v1/{type}/{number}/{member}), or nowhere.
// The target is split by http_parser's URL reader; names are matched
// without regard to case.
#pragma once

#include <string>
#include <string_view>

struct alpaca_route {
    enum class kind { api_versions, description, configured_devices, device, bad, unknown };
    kind where = kind::unknown;
    std::string device_type; // lower case
    int device_number = -1;
    std::string member; // lower case
    std::string query;  // without "?", still encoded
    std::string reason; // for bad and unknown
};

alpaca_route route_alpaca(std::string_view target);
