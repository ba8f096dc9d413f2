// Fuzz target for a client's bytes on their way to replies: the line framer
// cuts them (in reads of a size the input chooses), and each line goes to the
// command processor of a whole program on the built-in test scope, through
// the request grammar, the gate and every command. Any bytes must give
// replies, never a crash, a bad read, or an exception other than the one
// "set_observer" raises for a word in place of a number (the server closes
// that client).
#include "command_server/command_processor.h"
#include "platform/clock.h"
#include "platform/tcp_connection.h"
#include "shell/program.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The protocol's longest request line.
constexpr std::size_t line_limit = 240;

// A program_dir for the whole run, with the test scope chosen, removed at exit.
struct program_folder {
    std::string path;
    program_folder() {
        char name[] = "/tmp/orb_request_fuzz.XXXXXX";
        path = std::string(::mkdtemp(name)) + "/";
        std::ofstream(path + "server.ini") << "[config]\nscope_enabled=0\n";
    }
    ~program_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// One program for the whole run, fed request after request as a server is.
orb_program& program() {
    static program_folder folder;
    static manual_clock clock;
    static orb_program made(clock, folder.path);
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // First byte: bit 7 sets the network on with a client that sent "play"
    // (else the panels have local control); the rest, the size of each read.
    const std::size_t read_size = 1 + (data[0] & 0x7f);
    Tscope_network& network = *program().network;
    command_processor& processor = network.processor;
    const bool remote = (data[0] & 0x80) != 0;
    network.gate.set_local_control(!remote);
    if (remote) network.gate.play();
    else network.gate.end_play();
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    line_framer framer(line_limit);
    std::string replies;
    while (!stream.empty()) {
        const std::span<char> space = framer.space();
        const std::size_t count = std::min({read_size, space.size(), stream.size()});
        if (count == 0) return 0;
        std::memcpy(space.data(), stream.data(), count);
        framer.commit(count);
        stream.remove_prefix(count);
        for (;;) {
            std::string line;
            bool waiting = false;
            // A line that grows past the limit ends the connection.
            if (framer.next(line, waiting) == read_status::too_long) return 0;
            if (waiting) break;
            processor.request_text = line;
            std::unique_ptr<tscope_object> result;
            try {
                processor.process_input(&replies, result);
            } catch (const conversion_error&) {
                return 0;
            }
            if (replies.size() > 65536) replies.clear();
        }
    }
    return 0;
}
