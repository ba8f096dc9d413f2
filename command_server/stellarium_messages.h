// The messages of Stellarium's own telescope protocol ("External software or
// a remote computer" in its Telescope Control plug-in), as bytes: every
// message starts with its length and its type, two little-endian u16. The
// client sends a goto (20 bytes); the server sends the current position
// (24 bytes) unasked, about twice a second. Right ascension is a u32 whose
// full turn is 24 h; declination an i32 where 0x40000000 is +90 degrees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stellarium {

// The sane lengths of a message: anything outside cannot be resynchronised.
constexpr std::size_t shortest_message = 4;
constexpr std::size_t longest_message = 64;
constexpr std::size_t header_size = 4;
constexpr std::size_t goto_size = 20;
constexpr std::size_t position_size = 24;

// Hours, wrapped into [0, 24), to the u32 of the protocol (24 h wraps to 0).
std::uint32_t encode_ra(double hours);
// Degrees, held within [-90, +90].
std::int32_t encode_dec(double degrees);
double decode_ra(std::uint32_t ra);
double decode_dec(std::int32_t dec);

// The length a message's first two bytes give; none before both have come.
std::optional<std::size_t> message_length(std::string_view bytes);
// The type, from the third and fourth bytes of a whole header.
std::uint16_t message_type(std::string_view message);

struct goto_request {
    std::int64_t client_time = 0; // microseconds since 1970, as the client says
    double ra = 0;                // hours
    double dec = 0;               // degrees; beyond +-90 when the client sent such
};

// A goto when the message is one (length 20, type 0); none for another message.
std::optional<goto_request> read_goto(std::string_view message);

// The 24 bytes of the current position, status 0 (ok).
std::string position_message(std::int64_t server_time, double ra_hours, double dec_degrees);
// A goto as a client sends it; for tests and tools.
std::string goto_message(std::int64_t client_time, std::uint32_t ra, std::int32_t dec);

} // namespace stellarium
