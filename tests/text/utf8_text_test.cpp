// The program's 8-bit text as the console shows it.
#include <gtest/gtest.h>

#include "text/utf8_text.h"

namespace {

TEST(utf8_text, degree_byte_is_the_degree_sign_and_other_high_bytes_latin1) {
    // Each row pairs input bytes with expected UTF-8: 0xDF becomes U+00B0, other bytes above 0x7F
    // keep their Latin-1 value, and NUL, 0x7F and empty input pass through unchanged.
    const struct {
        std::string bytes, utf8;
    } rows[] = {
        {"get_ra_dec : ok", "get_ra_dec : ok"},
        {"+45\xDF" "30:15", "+45\u00B0" "30:15"},
        {"caf\xE9 \x80\xFF", "caf\u00E9 \u0080\u00FF"},
        {std::string("a\0b\x7F", 4), std::string("a\0b\x7F", 4)},
        {"", ""},
    };
    // Streaming the input bytes labels any failing row.
    for (const auto& row : rows) EXPECT_EQ(utf8_from_program_text(row.bytes), row.utf8) << row.bytes;
}

} // namespace
