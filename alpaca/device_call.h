// One call of a device member, as a device sees it: which member, whether
// read (GET) or set or run (PUT), who calls, and its parameters. A parameter
// a PUT lacks (or whose name is mis-cased) or whose value does not read is
// a bad request: the readers raise parameter_error, which the device turns
// into HTTP 400.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "alpaca/alpaca_parameters.h"

struct parameter_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct device_call {
    std::string member; // lower case
    bool put = false;
    const alpaca_parameters& parameters;
    std::uint32_t client_id = 0;

    std::string text(std::string_view name) const;
    double number(std::string_view name) const;
    std::int32_t integer(std::string_view name) const;
    bool boolean(std::string_view name) const;
};
