// orb_server's command line as a shell meets it: what goes to standard
// output and what to standard error, and the exit status.
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "orb_build_info.h"
#include "shell/command_line.h"
#include "tests/fixtures/local_ports.h"
#include "tests/fixtures/server_process.h"
#include "tests/fixtures/temp_dir.h"

namespace {

struct outcome {
    int status;
    std::string output; // standard output, or standard error
};

// Runs orb_server through the shell, so that one of its two outputs can be
// thrown away and the other read alone.
outcome run(const std::string& arguments, const char* kept) {
    const std::string redirect = kept == std::string("stdout") ? " 2>/dev/null" : " 2>&1 >/dev/null";
    server_process shell("/bin/sh", {"-c", "exec \"$0\" " + arguments + redirect, ORB_SERVER_PATH});
    const int status = shell.wait_exit();
    shell.take_what_is_there();
    return {status, shell.output()};
}

TEST(command_line_process, help_and_version_go_to_standard_output_and_exit_0) {
    const outcome help = run("--help", "stdout");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output, usage_text());
    EXPECT_EQ(run("--help", "stderr").output, "");

    const outcome version = run("--version", "stdout");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("orb_server ") + orb_version + "\n");
}

TEST(command_line_process, a_bad_option_says_what_and_the_usage_on_standard_error_and_exits_2) {
    temp_dir dir;
    dir.write("server.ini", "[config]\nscope_type=2\n");
    struct refusal {
        std::string arguments;
        std::string first_line;
    };
    const refusal cases[] = {
        {"--listen 1.2.3", "orb_server: --listen 1.2.3: wants ADDR:PORT, as 127.0.0.1:8383"},
        {"--headless --dir " + dir.file("server.ini"), "orb_server: --dir " + dir.file("server.ini") + ": not a folder"},
        {"--frobnicate", "orb_server: unknown option --frobnicate"},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.arguments);
        const outcome refused = run(c.arguments, "stderr");
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.output, c.first_line + "\n" + usage_text());
        EXPECT_EQ(run(c.arguments, "stdout").output, "");
    }
    EXPECT_EQ(dir.read("server.ini"), "[config]\nscope_type=2\n"); // not touched
}

TEST(command_line_process, the_endpoints_places_are_taken_beside_the_listen_address) {
    temp_dir dir;
    server_process server(ORB_SERVER_PATH, {"--headless", "--dir", dir.path(), "--listen", "127.0.0.1:0", "--lx200",
                                            "127.0.0.1:0", "--stellarium", "127.0.0.1:0"});
    ASSERT_TRUE(server.wait_for("Server running")) << server.output();
    EXPECT_TRUE(server.wait_for("LX200 endpoint on 127.0.0.1 port ")) << server.output();
    EXPECT_TRUE(server.wait_for("Stellarium endpoint on 127.0.0.1 port ")) << server.output();
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait_exit(), 0);
}

// A place given on the command line that cannot be had ends the start with
// status 1 and the reason, so that a service manager sees the failure
// rather than a server that looks healthy and serves nothing.
TEST(command_line_process, a_listen_place_that_cannot_be_bound_exits_1_with_the_reason) {
    const mute_listener taken;
    const std::string place = "127.0.0.1:" + std::to_string(taken.port());
    const std::string why =
        ": Could not bind socket to 127.0.0.1 on port " + std::to_string(taken.port()) + " : Address already in use";
    struct refusal {
        std::vector<std::string> options;
        std::string line;
    };
    const refusal cases[] = {
        {{"--listen", place}, "orb_server: --listen " + place + why},
        {{"--listen", "127.0.0.1:0", "--lx200", place}, "orb_server: --lx200 " + place + why},
        {{"--listen", "127.0.0.1:0", "--stellarium", place}, "orb_server: --stellarium " + place + why},
        {{"--listen", "127.0.0.1:0", "--alpaca", place}, "orb_server: --alpaca " + place + why},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.line);
        temp_dir dir;
        std::vector<std::string> arguments = {"--headless", "--dir", dir.path()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        server_process server(ORB_SERVER_PATH, arguments);
        EXPECT_EQ(server.wait_exit(), 1);
        server.take_what_is_there();
        EXPECT_NE(server.output().find(c.line + "\n"), std::string::npos) << server.output();
    }

    // With the network off the LX200 place waits for it: nothing to fail yet.
    temp_dir dir;
    server_process waiting(ORB_SERVER_PATH, {"--headless", "--dir", dir.path(), "--lx200", place});
    ASSERT_TRUE(waiting.wait_for("running headless"));
    waiting.signal(SIGTERM);
    EXPECT_EQ(waiting.wait_exit(), 0);
}

} // namespace
