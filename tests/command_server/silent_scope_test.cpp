// A scope that stops answering while clients pipeline requests to it, over
// real sockets and the real termios link to the fake LX200: one client's
// queue stalls neither the others nor itself for more than one watchdog.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/command_server/network_fixture.h"
#include "tests/fixtures/fake_lx200.h"

namespace {

using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

// Made before the program, which opens its device.
struct scope_holder {
    fake_lx200 scope;
};

struct silent_scope : scope_holder, network_fixture {
    silent_scope()
        : network_fixture("[config]\nscope_enabled=1\nscope_type=1\n[comms]\ntimeout=300\ninterval=30\n"
                          "[serial_devices]\nCOM1=" + scope.device_path() + "\n") {}

    int port = -1;
    void SetUp() override {
        serve();
        port = listen();
        ASSERT_GT(port, 0);
    }
};

TEST_F(silent_scope, a_queue_of_forty_waits_one_watchdog_and_another_client_is_answered_meanwhile) {
    tcp_test_client pipelining(port), other(port);
    ASSERT_TRUE(pipelining.request("play").starts_with("ok"));
    ASSERT_EQ(pipelining.request("connect"), "ok");
    scope.set_silent(true);
    const std::size_t seen = scope.commands().size();

    std::string queue;
    for (int i = 0; i < 40; ++i) queue += "get_ra_dec\r\n";
    const auto sent = steady::now();
    pipelining.send(queue);
    ASSERT_TRUE(scope.wait_for_commands(seen + 1, 2s));
    // Answered after the request in hand, not behind the queue.
    other.send("get_info\r\n");
    const std::optional<std::string> info = other.line(8s);
    EXPECT_TRUE(info && info->starts_with("ok")) << info.value_or("(nothing)");
    EXPECT_LT(steady::now() - sent, 6s);

    // The first waits its 5 s; those read with it fail at once, the same way,
    // and never reach the scope.
    int failed = 0;
    for (int i = 0; i < 40; ++i) {
        const std::optional<std::string> reply = pipelining.line(8s);
        if (reply && reply->starts_with("fail")) ++failed;
        EXPECT_EQ(pipelining.line(1s), "");
    }
    EXPECT_EQ(failed, 40);
    EXPECT_LT(steady::now() - sent, 8s);
    EXPECT_EQ(scope.commands().size(), seen + 1);

    // The next request comes after the wait ran out: it tries the scope again.
    scope.set_silent(false);
    EXPECT_TRUE(pipelining.request("get_ra_dec").starts_with("ok=(ra="));
}

} // namespace
