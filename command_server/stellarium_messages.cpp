/*
 * Builds and parses the protocol's byte layouts: put and get move integers to and from
 * little-endian bytes, the encode and decode pairs turn angles into the wire's fixed-point units
 * and back, and the message functions lay the fields out at fixed offsets.
 */
#include "command_server/stellarium_messages.h"

#include <cmath>
#include <type_traits>

namespace stellarium {

namespace {

constexpr double full_ra = 4294967296.0;  // 2^32: 24 h
constexpr double quarter_dec = 1073741824.0; // 2^30: 90 degrees

// Little-endian, byte by byte: the same on any host.
template <class T>
void put(std::string& out, T value) {
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out += static_cast<char>(bits & 0xFF);
        bits = static_cast<decltype(bits)>(bits >> 8);
    }
}

template <class T>
T get(std::string_view bytes, std::size_t at) {
    std::make_unsigned_t<T> bits = 0;
    // Walks from the highest byte down, so the byte at `at` ends lowest; the caller must have
    // sizeof(T) bytes from `at` on.
    for (std::size_t i = sizeof(T); i-- > 0;)
        bits = static_cast<decltype(bits)>((bits << 8) | static_cast<unsigned char>(bytes[at + i]));
    return static_cast<T>(bits);
}

} // namespace

std::uint32_t encode_ra(double hours) {
    double turn = std::fmod(hours / 24.0, 1.0);
    // fmod keeps the sign of its argument: -1 h gives -1/24, lifted here to 23/24, that is 23 h.
    if (turn < 0) turn += 1.0;
    // 23:59:59.99... may round up to a whole turn, which is 0 h again.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(turn * full_ra)) & 0xFFFFFFFFu);
}

std::int32_t encode_dec(double degrees) {
    if (degrees > 90) degrees = 90;
    if (degrees < -90) degrees = -90;
    // 45 degrees gives 0.5 * 2^30 = 536870912; the clamp keeps the result within plus or minus
    // 2^30, well inside the i32.
    return static_cast<std::int32_t>(std::llround(degrees / 90.0 * quarter_dec));
}

double decode_ra(std::uint32_t ra) { return ra / full_ra * 24.0; }

double decode_dec(std::int32_t dec) { return dec / quarter_dec * 90.0; }

std::optional<std::size_t> message_length(std::string_view bytes) {
    if (bytes.size() < 2) return std::nullopt;
    return get<std::uint16_t>(bytes, 0);
}

std::uint16_t message_type(std::string_view message) {
    return message.size() < header_size ? 0xFFFF : get<std::uint16_t>(message, 2);
}

std::optional<goto_request> read_goto(std::string_view message) {
    // Both the real size and the size the header claims must be 20, so a truncated or padded goto
    // is refused.
    if (message.size() != goto_size || message_length(message) != goto_size || message_type(message) != 0)
        return std::nullopt;
    return goto_request{.client_time = get<std::int64_t>(message, 4),
                        .ra = decode_ra(get<std::uint32_t>(message, 12)),
                        .dec = decode_dec(get<std::int32_t>(message, 16))};
}

// The fields add up to 2 + 2 + 8 + 4 + 4 + 4 = 24 bytes; the last i32 is the status.
std::string position_message(std::int64_t server_time, double ra_hours, double dec_degrees) {
    std::string out;
    put<std::uint16_t>(out, position_size);
    put<std::uint16_t>(out, 0);
    put<std::int64_t>(out, server_time);
    put<std::uint32_t>(out, encode_ra(ra_hours));
    put<std::int32_t>(out, encode_dec(dec_degrees));
    put<std::int32_t>(out, 0);
    return out;
}

std::string goto_message(std::int64_t client_time, std::uint32_t ra, std::int32_t dec) {
    std::string out;
    put<std::uint16_t>(out, goto_size);
    put<std::uint16_t>(out, 0);
    put<std::int64_t>(out, client_time);
    put<std::uint32_t>(out, ra);
    put<std::int32_t>(out, dec);
    return out;
}

} // namespace stellarium
