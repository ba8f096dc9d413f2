// Fuzz target for the Alpaca HTTP request path: any bytes, cut into reads
// of any size, go through the framer (http_parser's callbacks), and every
// request it hands out through our routing, parameter decoding and the
// devices' members on a fake scope. Each must come back as one well-formed
// HTTP reply, never a crash or a bad read. Run by fuzz/run.sh alpaca; the
// test suite replays its seeds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "alpaca/alpaca_api.h"
#include "alpaca/focuser_device.h"
#include "alpaca/http_framer.h"
#include "alpaca/telescope_device.h"
#include "tests/alpaca/fake_alpaca_scope.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // First byte: the size of each read (1 to 256 bytes) and whether the
    // scope refuses; the rest: the bytes the client sends.
    const std::size_t piece = std::size_t(data[0] & 0x7F) * 2 + 1;
    fake_alpaca_scope scope;
    if (data[0] & 0x80) scope.refuse = "Refused \xDF";
    alpaca_settings settings;
    telescope_device telescope(scope, settings);
    focuser_device focuser(scope, settings);
    alpaca_api api({}, {&telescope, &focuser});
    http_request_framer framer;

    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    for (std::size_t at = 0; at < input.size(); at += piece) {
        const std::string_view bytes = input.substr(at, piece);
        const std::span<char> space = framer.space();
        if (space.size() < bytes.size()) std::abort();
        bytes.copy(space.data(), bytes.size());
        framer.commit(bytes.size());
        std::string request;
        frame_status status;
        while ((status = framer.next(request)) == frame_status::request) {
            const alpaca_api::response reply = api.respond(request);
            if (reply.held) continue;
            if (!reply.bytes.starts_with("HTTP/1.1 ")) std::abort();
            // What a 200 carries is JSON a client can parse.
            if (reply.bytes.starts_with("HTTP/1.1 200 ") && !nlohmann::json::accept(reply.answer)) std::abort();
            if (reply.close) return 0;
        }
        if (status == frame_status::reject) {
            if (!framer.rejection().starts_with("HTTP/1.1 4")) std::abort();
            return 0;
        }
    }
    return 0;
}
