// The command-line options that give a front end its listening place, one
// row each: the command line reads them, the usage lists them, and a start
// that cannot bind one of those given ends the program with status 1 (a
// service manager then sees the failure rather than a server that looks
// healthy and serves nothing). A new front end joins with one row.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/command_line.h"

class orb_program;

struct listen_option {
    std::string_view name;                                 // "--listen"
    std::optional<tcp_endpoint> server_options::*endpoint; // where its ADDR:PORT goes
    std::string_view usage;                                // what it does, for the usage
    // Why the front end is not listening after the start; empty when it is,
    // or when it waits for the network to be switched on.
    std::string (*start_error)(const orb_program& program);
};

std::span<const listen_option> listen_options();

// The first listen option given whose front end did not bind, as the line
// that says so ("--listen 127.0.0.1:8383: Could not bind ..."); empty when
// each given is served.
std::string listen_failure(const server_options& options, const orb_program& program);
