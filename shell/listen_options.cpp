/*
 * Holds the table of listen options and reports, after a start, which given one failed to bind.
 * Each row ties an option name to its server_options member, its usage line and a function that
 * asks the program's core or its Alpaca front end for its start error. listen_failure walks the
 * rows in table order, skips options not given, and formats the first non-empty error with the
 * option name and its ADDR:PORT.
 */
#include "shell/listen_options.h"

#include "shell/program.h"

namespace {

// Row order sets both the order of the usage text and the order of listen_failure's checks, so
// when several front ends fail, the earliest row here is the one reported.
const listen_option options[] = {
    {"--listen", &server_options::listen, "enable the network and serve TCP clients there (as 127.0.0.1:8383)",
     [](const orb_program& program) { return program.core->server_start_error(); }},
    {"--lx200", &server_options::lx200,
     "also serve planetarium programs (LX200, SkySafari's port 4030) while the network is on",
     [](const orb_program& program) { return program.core->lx200_start_error(); }},
    {"--stellarium", &server_options::stellarium,
     "also serve Stellarium's own telescope protocol (its port 10001) while the network is on",
     [](const orb_program& program) { return program.core->stellarium_start_error(); }},
    {"--alpaca", &server_options::alpaca,
     "also serve ASCOM Alpaca programs (NINA, SkySafari 7; port 11111) while the network is on",
     [](const orb_program& program) { return program.alpaca->start_error(); }},
};

} // namespace

std::span<const listen_option> listen_options() { return options; }

std::string listen_failure(const server_options& given, const orb_program& program) {
    for (const listen_option& option : options) {
        // The member pointer picks this row's endpoint out of the given options.
        const std::optional<tcp_endpoint>& endpoint = given.*option.endpoint;
        if (!endpoint) continue;
        const std::string error = option.start_error(program);
        if (!error.empty())
            return std::string(option.name) + " " + endpoint->address + ":" + std::to_string(endpoint->port) + ": " +
                   error;
    }
    return {};
}
