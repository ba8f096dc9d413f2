/*
 * Turns orb_server's argument list into a command_line. read_options splits the words, each
 * recognised option fills server_options, and --help or --version end the parse with an answer. An
 * endpoint value is split at its last colon, its address checked as IPv4 with inet_pton and its
 * port by read_port. --dir is made absolute, must exist as a folder, and gets a trailing slash.
 * Any fault becomes a refusal that names orb_server and gives a one-line reason. The usage text is
 * built from the same listen_options table, so one new row there shows up in both parsing and
 * help.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>

#include "orb_build_info.h"
#include "shell/listen_options.h"
#include "text/integer_text.h"

namespace {

// inet_pton returns 1 only for text it accepts as a dotted IPv4 address; 0 for malformed text and
// -1 for a bad family both count as no address.
bool is_ipv4_address(const std::string& text) {
    in_addr parsed{};
    return ::inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

// ADDR:PORT, or the line that says what is wrong with it.
std::optional<tcp_endpoint> read_endpoint(const std::string& option, const std::string& text, std::string& error) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        error = option + " " + text + ": wants ADDR:PORT, as 127.0.0.1:8383";
        return std::nullopt;
    }
    // The port stays 0 until read_port accepts the text after the colon.
    tcp_endpoint endpoint{text.substr(0, colon), 0};
    if (!is_ipv4_address(endpoint.address)) {
        error = option + " " + text + ": \"" + endpoint.address + "\" is not an IPv4 address (as 127.0.0.1 or 0.0.0.0)";
        return std::nullopt;
    }
    const std::optional<int> port = read_port(text.substr(colon + 1));
    if (!port) {
        error = option + " " + text + ": the port must be a number from 0 to 65535";
        return std::nullopt;
    }
    endpoint.port = *port;
    return endpoint;
}

// The folder as an absolute path ending with "/", or the line that says why not.
std::optional<std::string> read_folder(const std::string& text, std::string& error) {
    std::error_code failed;
    // A relative DIR is resolved against the current directory; a failure there and a path that
    // does not exist give the same refusal.
    const std::filesystem::path folder = std::filesystem::absolute(text, failed);
    if (failed || !std::filesystem::exists(folder, failed)) {
        error = "--dir " + text + ": no such folder";
        return std::nullopt;
    }
    if (!std::filesystem::is_directory(folder, failed)) {
        error = "--dir " + text + ": not a folder";
        return std::nullopt;
    }
    // lexically_normal folds "." and ".." without touching the disk, so /a/b/../c becomes /a/c;
    // the trailing slash lets callers append a file name directly, as main does with program_dir +
    // "server.ini".
    std::string path = folder.lexically_normal().string();
    if (path.back() != '/') path += '/';
    return path;
}

// Every refusal carries the program name orb_server.
command_line refused(const std::string& why) { return command_line::refused("orb_server", why); }

} // namespace

command_line parse_command_line(const std::vector<std::string>& arguments, const std::string& default_dir) {
    // The options that take a value: --dir and each listen option's name, so one listen_options
    // row is enough for the parser to expect its ADDR:PORT.
    std::vector<std::string_view> valued = {"--dir"};
    for (const listen_option& option : listen_options()) valued.push_back(option.name);
    // These four flags take no value.
    const option_words read = read_options(arguments, {"--headless", "--list-ports", "--help", "--version"}, valued);
    command_line parsed;
    std::optional<std::string> dir;
    // The words before a fault count: --help or --version there still answers.
    for (const option_word& word : read.words) {
        std::string error;
        if (word.name == "--help") {
            return command_line::answer(command_line::action::help);
        } else if (word.name == "--version") {
            return command_line::answer(command_line::action::version);
        } else if (word.name.empty()) {
            return refused("unexpected argument \"" + *word.value + "\" (requests go to orb_client, not to the server)");
        } else if (word.name == "--headless") {
            parsed.options.headless = true;
        } else if (word.name == "--list-ports") {
            parsed.options.list_ports = true;
        } else if (word.name == "--dir") {
            // Only the last --dir counts. The folder is checked after the loop, so a wrong folder
            // never stops a later --help or --version.
            dir = *word.value;
        } else {
            // Only listen options are left, since they were the only other names declared valued;
            // the endpoint is checked here, so a bad one refuses before any later word is seen.
            std::optional<tcp_endpoint> endpoint = read_endpoint(word.name, *word.value, error);
            if (!endpoint) return refused(error);
            // The row with this name stores the endpoint through its member pointer; a repeated
            // option overwrites the earlier value.
            for (const listen_option& option : listen_options())
                if (option.name == word.name) parsed.options.*option.endpoint = endpoint;
        }
    }
    // read_options' own fault is reported only after the words before it were handled.
    if (!read.error.empty()) return refused(read.error);
    // default_dir is taken as given and not checked here; dir_given stays false, and main then
    // creates that folder itself.
    parsed.options.program_dir = default_dir;
    if (dir) {
        std::string error;
        const std::optional<std::string> folder = read_folder(*dir, error);
        if (!folder) return refused(error);
        parsed.options.program_dir = *folder;
        parsed.options.dir_given = true;
    }
    return parsed;
}

std::string usage_text() {
    // One line per option, the texts in one column.
    const auto line = [](std::string option, std::string_view what) {
        // Pads the option to 20 columns, or to its length plus two when longer: "--headless" (10
        // characters) grows to 20, so the texts line up.
        option.resize(std::max<std::size_t>(option.size() + 2, 20), ' ');
        return "  " + option + std::string(what) + "\n";
    };
    std::string usage = "usage: orb_server [--headless] [--dir DIR]";
    // The synopsis lists the listen options in table order.
    for (const listen_option& option : listen_options()) usage += " [" + std::string(option.name) + " ADDR:PORT]";
    usage += " [--list-ports]\n";
    usage += line("--headless", "no windows and no display needed; the status log goes to standard output");
    usage += line("--dir DIR", "keep every file of the program (server.ini, command sets, logs) in DIR");
    for (const listen_option& option : listen_options())
        usage += line(std::string(option.name) + " ADDR:PORT", option.usage);
    usage += line("--list-ports", "list the serial devices present, who may open them and the COM keys naming them");
    usage += line("--help", "print this help and exit");
    usage += line("--version", "print the name and version and exit");
    return usage + "The serial ports COM1 ... COM8 are device paths in the section \"serial_devices\" of\n"
                   "server.ini in DIR, as COM1=/dev/serial/by-id/usb-...\n";
}

std::string version_text() { return std::string("orb_server ") + orb_version + "\n"; }
