// The parameters of an Alpaca call: from the query string of a GET, whose
// names match without regard to case, or from the form body of a PUT
// (application/x-www-form-urlencoded), whose names must match exactly.
// Values are percent-decoded by uriparser; booleans read in any case and
// numbers with "." whatever the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class alpaca_parameters {
public:
    // A query string (without "?") or a form body; exact_case for a PUT's body.
    alpaca_parameters(std::string_view encoded, bool exact_case);

    // The value of the first parameter of that name.
    std::optional<std::string> find(std::string_view name) const;
    bool exact_case() const { return exact_case_; }

private:
    std::vector<std::pair<std::string, std::string>> items_;
    bool exact_case_;
};

// "True" and "False" in any case.
std::optional<bool> read_alpaca_bool(std::string_view text);
// A finite decimal number with "." as its separator.
std::optional<double> read_alpaca_number(std::string_view text);
// A whole number of 32 bits.
std::optional<std::int32_t> read_alpaca_integer(std::string_view text);
// ClientID and ClientTransactionID: unsigned 32 bits; 0 when absent or not one.
std::uint32_t read_alpaca_id(const std::optional<std::string>& text);
