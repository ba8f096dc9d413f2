// What one Alpaca member call comes to: a value, a driver error (HTTP 200
// with an ErrorNumber), or an HTTP error of its own (a missing parameter).
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The Alpaca error numbers our devices give.
namespace alpaca_error {
constexpr int not_implemented = 0x400;
constexpr int invalid_value = 0x401;
constexpr int value_not_set = 0x402;
constexpr int not_connected = 0x407;
constexpr int invalid_operation = 0x40B;
// The scope refused or did not answer; the message says why.
constexpr int scope_failed = 0x500;
} // namespace alpaca_error

struct member_answer {
    std::optional<nlohmann::json> value; // none for a method
    int error_number = 0;
    std::string error_message;
    // Not 200: the request itself was wrong, answered in plain text.
    int http_status = 200;
    std::string http_message;
    // A synchronous slew: the reply waits until the mount has stopped.
    bool until_slew_ends = false;

    static member_answer done() { return {}; }
    static member_answer of(nlohmann::json value) {
        member_answer answer;
        answer.value = std::move(value);
        return answer;
    }
    static member_answer error(int number, std::string message) {
        member_answer answer;
        answer.error_number = number;
        answer.error_message = std::move(message);
        return answer;
    }
    static member_answer http_error(int status, std::string message) {
        member_answer answer;
        answer.http_status = status;
        answer.http_message = std::move(message);
        return answer;
    }
};
