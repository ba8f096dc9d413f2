// Fuzz target for the Stellarium framer, which cuts a client's bytes into
// messages by the length each starts with, and for the goto read from each.
// Any bytes, in reads of any size, must give the same messages however the
// bytes were split: each as long as its header says (4 to 64 bytes), or the
// two bytes of a length no message has, after which nothing more comes.
#include "command_server/stellarium_framing.h"
#include "command_server/stellarium_messages.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> frame(std::string_view bytes, std::size_t read_size) {
    stellarium_framer framer;
    std::vector<std::string> messages;
    for (std::size_t at = 0; at < bytes.size(); at += read_size) {
        std::string_view piece = bytes.substr(at, read_size);
        // As the server reads: no more than the framer has room for, and
        // every message taken before the next read.
        while (!piece.empty()) {
            const std::span<char> space = framer.space();
            const std::size_t count = std::min(space.size(), piece.size());
            std::memcpy(space.data(), piece.data(), count);
            framer.commit(count);
            piece.remove_prefix(count);
            std::string message;
            while (framer.next(message) == frame_status::request) messages.push_back(message);
        }
    }
    return messages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // First byte: the size of each read (1 to 64); the rest: the bytes.
    const std::size_t read_size = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<std::string> at_once = frame(bytes, bytes.size() + 1);
    if (frame(bytes, read_size) != at_once) std::abort();
    for (std::size_t i = 0; i < at_once.size(); ++i) {
        const std::string& message = at_once[i];
        const std::size_t length = stellarium::message_length(message).value_or(0);
        if (message.size() == 2) {
            const bool sane = length >= stellarium::shortest_message && length <= stellarium::longest_message;
            if (sane || i + 1 != at_once.size()) std::abort();
            continue;
        }
        if (message.size() != length || length < stellarium::shortest_message ||
            length > stellarium::longest_message)
            std::abort();
        if (const auto request = stellarium::read_goto(message)) {
            if (!(request->ra >= 0 && request->ra < 24) || !(std::fabs(request->dec) <= 180)) std::abort();
        }
    }
    return 0;
}
