#include "text/utf8_text.h"

namespace {

constexpr unsigned char degree_byte = 0xDF;
constexpr char32_t degree_sign = U'\u00B0';

// A character of Latin-1's upper half (U+0080 to U+00FF) in its two bytes.
void append_two_byte(std::string& out, char32_t character) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
}

} // namespace

std::string utf8_from_program_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) out += c;
        else append_two_byte(out, byte == degree_byte ? degree_sign : char32_t(byte));
    }
    return out;
}
