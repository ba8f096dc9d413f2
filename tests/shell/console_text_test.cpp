// What a headless server writes to standard output is UTF-8, so that the
// journal and grep take it as text: the telescope's degree byte in the
// status log shows as the degree sign.
#include <csignal>
#include <gtest/gtest.h>
#include <string>

#include "tests/fixtures/fake_lx200.h"
#include "tests/fixtures/local_ports.h"
#include "tests/fixtures/server_process.h"
#include "tests/fixtures/tcp_test_client.h"
#include "tests/fixtures/temp_dir.h"

namespace {

TEST(console_text, the_status_log_goes_to_standard_output_as_utf8) {
    temp_dir dir;
    fake_lx200 scope;
    // Every step and every serial answer in the log.
    dir.write("server.ini", "[config]\nscope_enabled=1\nscope_type=1\n[network]\nmessage_logging=1\n[comms]\n"
                            "io_logging=1\ntimeout=300\ninterval=30\n[serial_devices]\nCOM1=" + scope.device_path() + "\n");
    const int port = free_port();
    server_process server(ORB_SERVER_PATH,
                          {"--headless", "--dir", dir.path(), "--listen", "127.0.0.1:" + std::to_string(port)});
    ASSERT_TRUE(server.wait_for("Server running"));
    tcp_test_client client(port);
    ASSERT_TRUE(client.request("play").starts_with("ok"));
    ASSERT_EQ(client.request("connect"), "ok");
    ASSERT_TRUE(client.request("get_ra_dec").starts_with("ok=(ra="));
    // The scope's declination, +42 degrees 08:59, as the log read it.
    EXPECT_TRUE(server.wait_for("+42\u00B0" "08:59")) << server.output();
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait_exit(), 0);
    server.take_what_is_there();
    EXPECT_EQ(server.output().find('\xDF'), std::string::npos) << "a raw degree byte on standard output";
}

} // namespace
