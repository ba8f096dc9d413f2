// The mount for the page's browser tests: a fake LX200 on a pseudo-terminal
// and the real orb_server on it, headless in a temporary folder, serving
// Alpaca (and so the page) on 127.0.0.1. The tests drive it over standard
// input, one command a line, each answered by one line on standard output:
//   (at start)                 -> "ready http://127.0.0.1:PORT/"
//   commands                   -> "commands" and a JSON array of every command the scope received
//                                 (as UTF-8: the degree byte 0xDF is "°")
//   position RA DEC ALT AZ     -> "ok"   (hours and degrees)
//   refuse_slews [MESSAGE...]  -> "ok"   (no message: slews accepted again)
//   slew_time MILLISECONDS     -> "ok"
//   slewing                    -> "slewing true" or "slewing false"
//   log                        -> "log" and the server's output so far (UTF-8), as a JSON string
// End of input, or "quit", stops the server and the scope.
#include <chrono>
#include <csignal>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/fixtures/fake_lx200.h"
#include "tests/fixtures/local_ports.h"
#include "tests/fixtures/server_process.h"
#include "tests/fixtures/temp_dir.h"
#include "text/utf8_text.h"

int main() {
    using namespace std::chrono_literals;
    fake_lx200 scope(lx200_model::lx200);
    scope.set_position({12 + 8 / 60.0 + 54 / 3600.0, 42 + 8 / 60.0 + 59 / 3600.0, 15.77, 329.4575});
    scope.set_slew_time(3000ms);
    temp_dir dir;
    dir.write("server.ini", "[config]\nscope_enabled=1\nscope_type=1\n[comms]\ntimeout=1000\ninterval=30\n"
                            "[alpaca]\ndiscovery_port=0\n[serial_devices]\nCOM1=" + scope.device_path() + "\n");
    const int port = free_port();
    const std::string address = "127.0.0.1:" + std::to_string(port);
    server_process server(ORB_SERVER_PATH, {"--headless", "--dir", dir.path(), "--listen",
                                            "127.0.0.1:" + std::to_string(free_port()), "--alpaca", address});
    if (!server.wait_for("Alpaca server on", 30s)) {
        std::cerr << "orb_server did not start its Alpaca server:\n" << server.output() << "\n";
        return 1;
    }
    std::cout << "ready http://" << address << "/" << std::endl;

    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "commands") {
            nlohmann::json commands = nlohmann::json::array();
            for (const std::string& command : scope.commands()) commands.push_back(utf8_from_program_text(command));
            std::cout << "commands " << commands.dump() << std::endl;
        } else if (command == "position") {
            sky_position at;
            words >> at.ra >> at.dec >> at.alt >> at.az;
            scope.set_position(at);
            std::cout << "ok" << std::endl;
        } else if (command == "refuse_slews") {
            std::string message;
            std::getline(words >> std::ws, message);
            scope.refuse_slews(message);
            std::cout << "ok" << std::endl;
        } else if (command == "slew_time") {
            long milliseconds = 0;
            words >> milliseconds;
            scope.set_slew_time(std::chrono::milliseconds(milliseconds));
            std::cout << "ok" << std::endl;
        } else if (command == "slewing") {
            std::cout << "slewing " << (scope.slewing() ? "true" : "false") << std::endl;
        } else if (command == "log") {
            server.take_what_is_there();
            std::cout << "log " << nlohmann::json(server.output()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
        } else {
            std::cout << "unknown command: " << line << std::endl;
        }
    }
    server.signal(SIGTERM);
    server.wait_exit(10s);
    return 0;
}
