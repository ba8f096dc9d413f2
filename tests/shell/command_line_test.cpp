// orb_server's command line read without a process: what each option sets,
// and the one line that says what is wrong with a bad one.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "tests/fixtures/temp_dir.h"

namespace {

using action = command_line::action;

// With no arguments the parse chooses to run, keeps the executable's folder as program_dir with
// dir_given false, and leaves all four endpoints empty, which is what keeps the network off.
TEST(command_line, no_options_run_with_windows_in_the_default_folder_and_the_network_off) {
    temp_dir exe;
    const command_line line = parse_command_line({}, exe.path());
    ASSERT_EQ(line.what, action::run);
    EXPECT_FALSE(line.options.headless);
    EXPECT_FALSE(line.options.list_ports);
    EXPECT_EQ(line.options.program_dir, exe.path());
    EXPECT_FALSE(line.options.dir_given);
    EXPECT_FALSE(line.options.listen);
    EXPECT_FALSE(line.options.lx200);
    EXPECT_FALSE(line.options.stellarium);
    EXPECT_FALSE(line.options.alpaca);
    // An installed program's folder is made when it starts, not checked here.
    EXPECT_EQ(parse_command_line({"--list-ports"}, "/nowhere/orb-server/").options.program_dir, "/nowhere/orb-server/");
    // --list-ports is a plain switch: giving it alone is enough to set list_ports.
    EXPECT_TRUE(parse_command_line({"--list-ports"}, exe.path()).options.list_ports);
}

// The same six options are given twice. The first time they are separate words in one order, the
// second time NAME=VALUE in another order, and both must parse to identical options.
TEST(command_line, every_option_with_its_value_apart_or_after_an_equals_sign) {
    temp_dir exe;
    temp_dir dir;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--headless", "--dir", dir.path(), "--listen", "0.0.0.0:8383", "--lx200",
                                   "192.168.1.20:4030", "--stellarium", "192.168.1.20:10001", "--alpaca",
                                   "0.0.0.0:11111"},
          std::vector<std::string>{"--lx200=192.168.1.20:4030", "--listen=0.0.0.0:8383", "--dir=" + dir.path(),
                                   "--stellarium=192.168.1.20:10001", "--alpaca=0.0.0.0:11111", "--headless"}}) {
        const command_line line = parse_command_line(arguments, exe.path());
        // The error is streamed so that a failing run shows which option was refused.
        ASSERT_EQ(line.what, action::run) << line.error;
        EXPECT_TRUE(line.options.headless);
        // --dir replaces the executable's folder outright and sets dir_given, so the rest of the
        // program can tell a chosen folder from the default.
        EXPECT_EQ(line.options.program_dir, dir.path());
        EXPECT_TRUE(line.options.dir_given);
        ASSERT_TRUE(line.options.listen);
        EXPECT_EQ(line.options.listen->address, "0.0.0.0");
        EXPECT_EQ(line.options.listen->port, 8383);
        ASSERT_TRUE(line.options.lx200);
        EXPECT_EQ(line.options.lx200->address, "192.168.1.20");
        EXPECT_EQ(line.options.lx200->port, 4030);
        ASSERT_TRUE(line.options.stellarium);
        EXPECT_EQ(line.options.stellarium->address, "192.168.1.20");
        EXPECT_EQ(line.options.stellarium->port, 10001);
        ASSERT_TRUE(line.options.alpaca);
        EXPECT_EQ(line.options.alpaca->address, "0.0.0.0");
        EXPECT_EQ(line.options.alpaca->port, 11111);
    }
}

TEST(command_line, a_relative_dir_becomes_absolute_and_ends_with_a_slash) {
    temp_dir exe;
    temp_dir dir;
    // dir.path() ends with a slash; dropping it and adding "/./" means the parse must both
    // normalise the dot and restore the final slash to equal dir.path() again.
    const std::string without_slash = dir.path().substr(0, dir.path().size() - 1);
    const command_line line = parse_command_line({"--dir", without_slash + "/./"}, exe.path());
    ASSERT_EQ(line.what, action::run) << line.error;
    EXPECT_EQ(line.options.program_dir, dir.path());
    // "." is resolved against the working directory, which is not fixed for a test run, so only
    // the trailing slash is checked.
    EXPECT_EQ(parse_command_line({"--dir", "."}, exe.path()).options.program_dir.back(), '/');
}

// Options after --help or --version are not judged: "--bogus" does not cause a refusal, and the
// missing "/nowhere" folder is not looked at.
TEST(command_line, help_and_version_win_over_what_follows_them) {
    temp_dir exe;
    EXPECT_EQ(parse_command_line({"--help", "--bogus"}, exe.path()).what, action::help);
    EXPECT_EQ(parse_command_line({"--headless", "--version", "--dir", "/nowhere"}, exe.path()).what, action::version);
}

TEST(command_line, a_bad_option_or_value_is_refused_with_one_line_saying_what) {
    temp_dir exe;
    temp_dir dir;
    // An empty file gives --dir a path that exists but is not a folder, beside the "no such
    // folder" case for a path that does not exist.
    dir.write("server.ini", "");
    struct refusal {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Ports must be plain digits up to 65535: empty, 65536, -1 and +40 all get the same message.
    // "1.2.3" without a colon fails the ADDR:PORT shape before its address is read, while with a
    // port it fails as not IPv4, as do an empty address and a host name.
    const refusal cases[] = {
        {{"--bogus"}, "orb_server: unknown option --bogus"},
        {{"-h"}, "orb_server: unknown option -h"},
        {{"get_info"}, "orb_server: unexpected argument \"get_info\" (requests go to orb_client, not to the server)"},
        {{"--listen"}, "orb_server: --listen wants a value"},
        {{"--headless=yes"}, "orb_server: --headless takes no value"},
        {{"--listen", "1.2.3"}, "orb_server: --listen 1.2.3: wants ADDR:PORT, as 127.0.0.1:8383"},
        {{"--listen", "1.2.3:8383"},
         "orb_server: --listen 1.2.3:8383: \"1.2.3\" is not an IPv4 address (as 127.0.0.1 or 0.0.0.0)"},
        {{"--listen", ":8383"}, "orb_server: --listen :8383: \"\" is not an IPv4 address (as 127.0.0.1 or 0.0.0.0)"},
        {{"--listen", "127.0.0.1:"}, "orb_server: --listen 127.0.0.1:: the port must be a number from 0 to 65535"},
        {{"--listen", "127.0.0.1:65536"},
         "orb_server: --listen 127.0.0.1:65536: the port must be a number from 0 to 65535"},
        {{"--lx200", "127.0.0.1:-1"}, "orb_server: --lx200 127.0.0.1:-1: the port must be a number from 0 to 65535"},
        {{"--lx200", "127.0.0.1:+40"}, "orb_server: --lx200 127.0.0.1:+40: the port must be a number from 0 to 65535"},
        {{"--stellarium", "localhost:10001"},
         "orb_server: --stellarium localhost:10001: \"localhost\" is not an IPv4 address (as 127.0.0.1 or 0.0.0.0)"},
        {{"--alpaca", "1.2.3"}, "orb_server: --alpaca 1.2.3: wants ADDR:PORT, as 127.0.0.1:8383"},
        {{"--dir", dir.file("server.ini")}, "orb_server: --dir " + dir.file("server.ini") + ": not a folder"},
        {{"--dir", dir.file("missing")}, "orb_server: --dir " + dir.file("missing") + ": no such folder"},
    };
    for (const refusal& c : cases) {
        const command_line line = parse_command_line(c.arguments, exe.path());
        EXPECT_EQ(line.what, action::refuse) << c.error;
        EXPECT_EQ(line.error, c.error);
        // Each refusal is a single line, since the process prints it followed by the usage text.
        EXPECT_EQ(line.error.find('\n'), std::string::npos);
    }
}

TEST(command_line, the_usage_has_one_line_per_option_and_names_the_serial_devices_section) {
    const std::string usage = usage_text();
    for (const char* option : {"--headless", "--dir DIR", "--listen ADDR:PORT", "--lx200 ADDR:PORT",
                               "--stellarium ADDR:PORT", "--alpaca ADDR:PORT", "--list-ports", "--help", "--version"})
        EXPECT_NE(usage.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    EXPECT_NE(usage.find("\"serial_devices\""), std::string::npos);
    // The version line begins with the program name, as the process test expects "orb_server "
    // before the version.
    EXPECT_TRUE(version_text().starts_with("orb_server "));
}

} // namespace
