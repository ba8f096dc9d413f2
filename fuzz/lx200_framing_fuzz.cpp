// Fuzz target for the LX200 framer, which cuts a planetarium program's bytes
// into commands. Any bytes, in reads of any size, must give commands no
// longer than a frame and without "#", and the same commands however the
// bytes were split.
#include "command_server/lx200_framing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // First byte: the size of each read (1 to 64); the rest: the bytes.
    const std::size_t read_size = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    lx200_framer whole;
    const std::vector<std::string> at_once = whole.feed(bytes);
    lx200_framer in_pieces;
    std::vector<std::string> piece_by_piece;
    for (std::size_t at = 0; at < bytes.size(); at += read_size)
        for (std::string& command : in_pieces.feed(bytes.substr(at, read_size)))
            piece_by_piece.push_back(std::move(command));

    if (piece_by_piece != at_once) std::abort();
    for (const std::string& command : at_once)
        if (command.size() > lx200_framer::max_frame || command.find('#') != std::string::npos) std::abort();
    return 0;
}
