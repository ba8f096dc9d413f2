/*
 * Reads a call's parameters by name. Each typed reader goes through text, so a missing parameter
 * always reports "Missing parameter" before any value is parsed, and every failure is a
 * parameter_error naming the parameter.
 */
#include "alpaca/device_call.h"

#include <optional>

std::string device_call::text(std::string_view name) const {
    const std::optional<std::string> found = parameters.find(name);
    if (!found) throw parameter_error("Missing parameter " + std::string(name));
    return *found;
}

double device_call::number(std::string_view name) const {
    // The typed readers differ only in the parser they use and in the message naming the expected
    // form.
    const std::optional<double> read = read_alpaca_number(text(name));
    if (!read) throw parameter_error("Parameter " + std::string(name) + " is not a number");
    return *read;
}

std::int32_t device_call::integer(std::string_view name) const {
    const std::optional<std::int32_t> read = read_alpaca_integer(text(name));
    if (!read) throw parameter_error("Parameter " + std::string(name) + " is not a whole number");
    return *read;
}

bool device_call::boolean(std::string_view name) const {
    const std::optional<bool> read = read_alpaca_bool(text(name));
    if (!read) throw parameter_error("Parameter " + std::string(name) + " is not True or False");
    return *read;
}
