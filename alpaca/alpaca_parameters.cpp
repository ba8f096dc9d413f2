/*
 * Splits a URL-encoded query string or form body into name and value pairs with uriparser. It
 * keeps their order and any duplicates. `find` returns the first pair whose name matches, exactly
 * or in any case. The read functions turn a found value into a boolean, number or id.
 */
#include "alpaca/alpaca_parameters.h"

#include <uriparser/Uri.h>

#include <charconv>

#include "text/integer_text.h"
#include "text/number_text.h"
#include "text/same_name.h"

alpaca_parameters::alpaca_parameters(std::string_view encoded, bool exact_case) : exact_case_(exact_case) {
    if (encoded.empty()) return;
    UriQueryListA* list = nullptr;
    // URI_TRUE decodes "+" as a space, and URI_BR_DONT_TOUCH leaves line breaks as sent. Text that
    // uriparser cannot dissect gives no parameters at all.
    if (uriDissectQueryMallocExA(&list, nullptr, encoded.data(), encoded.data() + encoded.size(), URI_TRUE,
                                 URI_BR_DONT_TOUCH) != URI_SUCCESS)
        return;
    for (const UriQueryListA* item = list; item != nullptr; item = item->next)
        items_.emplace_back(item->key ? item->key : "", item->value ? item->value : "");
    uriFreeQueryListA(list);
}

std::optional<std::string> alpaca_parameters::find(std::string_view name) const {
    for (const auto& [key, value] : items_)
        if (exact_case_ ? key == name : same_name(key, name)) return value;
    return std::nullopt;
}

std::optional<bool> read_alpaca_bool(std::string_view text) {
    if (same_name(text, "true")) return true;
    if (same_name(text, "false")) return false;
    return std::nullopt;
}

std::optional<double> read_alpaca_number(std::string_view text) {
    double value = 0;
    if (!parse_general_number(text, value)) return std::nullopt;
    return value;
}

std::optional<std::int32_t> read_alpaca_integer(std::string_view text) { return read_integer(text); }

std::uint32_t read_alpaca_id(const std::optional<std::string>& text) {
    // A leading digit is required, so "-1", "+5" and " 5" give 0.
    if (!text || text->empty() || text->front() < '0' || text->front() > '9') return 0;
    std::uint32_t value = 0;
    const char* end = text->data() + text->size();
    const auto read = std::from_chars(text->data(), end, value);
    // The whole text must convert and fit in 32 bits: "12abc" and "4294967296" both give 0.
    return read.ec == std::errc() && read.ptr == end ? value : 0;
}
