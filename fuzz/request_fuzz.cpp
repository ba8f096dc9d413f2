// Fuzz target for a client's bytes on their way to replies: the line framer
// cuts them (in reads of a size the input chooses), and each line goes to
// our protocol's request path in a whole program on the built-in test scope:
// the request grammar, the gate, the command processor and every command. Any bytes must give
// replies, never a crash, a bad read, or an exception other than the one
// "set_observer" raises for a word in place of a number (the server closes
// that client).
#include "command_server/command_processor.h"
#include "command_server/front_ends.h"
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
    front_ends& core = *program().core;
    const bool remote = (data[0] & 0x80) != 0;
    core.gate.set_local_control(!remote);
    if (remote) core.gate.play();
    else core.gate.end_play();
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    line_framer framer(line_limit);
    while (!stream.empty()) {
        const std::span<char> space = framer.space();
        const std::size_t count = std::min({read_size, space.size(), stream.size()});
        if (count == 0) return 0;
        std::memcpy(space.data(), stream.data(), count);
        framer.commit(count);
        stream.remove_prefix(count);
        for (;;) {
            std::string line;
            const frame_status status = framer.next(line);
            // A line that grows past the limit ends the connection.
            if (status == frame_status::reject) return 0;
            if (status == frame_status::need_more) break;
            try {
                core.our_request(line);
            } catch (const conversion_error&) {
                return 0;
            }
        }
    }
    return 0;
}
