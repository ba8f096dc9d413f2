// Guide pulses through the whole program over real sockets, with the fake
// LX200 behind the real termios link on the real clock: what each pulse
// sends in both ways, from our protocol and from LX200 clients; the stop's
// time at the scope while Alpaca programs, LX200 programs and our clients
// poll; two axes at once; a refused second pulse; a goto that ends a pulse;
// a scope that falls silent during one. Bounds on time are loose: the machine is shared.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/command_server/network_fixture.h"
#include "tests/fixtures/fake_lx200.h"
#include "tests/fixtures/http_test_client.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

struct paced_lx200 {
    std::unique_ptr<fake_lx200> scope = std::make_unique<fake_lx200>(lx200_model::lx200);
};

struct pulse_guide_test : paced_lx200, network_fixture {
    int port = -1;
    int lx200_port = -1;
    int alpaca_port = -1;

    pulse_guide_test()
        : network_fixture("[config]\nscope_enabled=1\nscope_type=1\n"
                          "[comms]\ntimeout=300\ninterval=10\n"
                          "[lx200]\nenabled=1\naddress=127.0.0.1\nport=0\nposition_age=250\n"
                          "[alpaca]\nenabled=1\naddress=127.0.0.1\nport=0\ndiscovery_port=0\n"
                          "[serial_devices]\nCOM1=" + scope->device_path() + "\n") {
        scope->set_baud(9600);
    }

    void SetUp() override {
        serve();
        port = listen();
        ASSERT_GT(port, 0);
        lx200_port = on_model([this] { return core->lx200_port().value_or(-1); });
        ASSERT_GT(lx200_port, 0);
        alpaca_port = on_model([this] { return program->alpaca->port().value_or(-1); });
        ASSERT_GT(alpaca_port, 0);
    }

    // A client of ours that has sent "play" and "connect".
    std::unique_ptr<tcp_test_client> player() {
        auto client = std::make_unique<tcp_test_client>(port);
        EXPECT_TRUE(client->request("play").starts_with("ok"));
        EXPECT_EQ(client->request("connect"), "ok");
        return client;
    }

    void set_method(pulse_method method) {
        on_model([&] { program->comms->pulses.settings.method = method; });
    }

    bool pulsing() {
        return on_model([this] { return program->comms->pulses.pulsing().any(); });
    }

    // Waits until no pulse runs; false when that takes longer than the wait.
    bool pulses_over(std::chrono::milliseconds wait = 5000ms) {
        const auto until = steady_clock::now() + wait;
        while (pulsing())
            if (steady_clock::now() > until) return false;
            else std::this_thread::sleep_for(5ms);
        return true;
    }

    std::vector<fake_lx200::timed_command> commands_after(std::size_t from) const {
        return scope->timed_commands(from);
    }

    static std::vector<std::string> texts(const std::vector<fake_lx200::timed_command>& commands) {
        std::vector<std::string> out;
        for (const auto& c : commands) out.push_back(c.text);
        return out;
    }

    // How much longer than asked the move ran at the scope, in ms: from the
    // move (or the stop) first named after `from` to the next stop.
    static std::optional<double> overrun(const std::vector<fake_lx200::timed_command>& commands,
                                         const std::string& move, const std::string& stop, int duration) {
        const auto started = std::find_if(commands.begin(), commands.end(), [&](const auto& c) { return c.text == move; });
        if (started == commands.end()) return std::nullopt;
        const auto stopped = std::find_if(started, commands.end(), [&](const auto& c) { return c.text == stop; });
        if (stopped == commands.end()) return std::nullopt;
        return std::chrono::duration<double, std::milli>(stopped->at - started->at).count() - duration;
    }
};

TEST_F(pulse_guide_test, each_direction_sends_its_commands_in_both_ways) {
    auto client = player();
    struct direction_case {
        const char* name;
        std::vector<std::string> timed;
        std::string in_scope;
    };
    const direction_case cases[] = {
        {"north", {"RG", "Mn", "Qn"}, "Mgn0120"},
        {"south", {"RG", "Ms", "Qs"}, "Mgs0120"},
        {"east", {"RG", "Me", "Qe"}, "Mge0120"},
        {"west", {"RG", "Mw", "Qw"}, "Mgw0120"},
    };
    for (const direction_case& c : cases) {
        SCOPED_TRACE(c.name);
        set_method(pulse_method::timed);
        std::size_t before = scope->command_count();
        EXPECT_EQ(client->request(std::string("pulse_guide(direction=") + c.name + ",duration=120)"), "ok");
        ASSERT_TRUE(pulses_over());
        ASSERT_TRUE(scope->wait_for_commands(before + 3, 2000ms));
        EXPECT_EQ(texts(commands_after(before)), c.timed);

        set_method(pulse_method::in_scope);
        before = scope->command_count();
        EXPECT_EQ(client->request(std::string("pulse_guide(direction=") + c.name + ",duration=120)"), "ok");
        ASSERT_TRUE(pulses_over());
        ASSERT_TRUE(scope->wait_for_commands(before + 1, 2000ms));
        EXPECT_EQ(texts(commands_after(before)), std::vector<std::string>{c.in_scope});
    }

    // LX200 clients (INDI, PHD2 through it) send Meade's own command; it
    // answers nothing.
    set_method(pulse_method::timed);
    tcp_test_client planetarium(lx200_port);
    std::size_t before = scope->command_count();
    planetarium.send(":Mge0150#");
    EXPECT_TRUE(planetarium.silent_for(400ms));
    ASSERT_TRUE(pulses_over());
    const std::vector<std::string> sent = texts(commands_after(before));
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(sent.end() - 3, sent.end()), (std::vector<std::string>{"RG", "Me", "Qe"}));
}

// Four Alpaca programs poll the position and whether the mount is pulse
// guiding, four LX200 programs poll the position (answered from the shared
// reading while a pulse runs) and four of our clients read it from the
// scope each time (held until the stop when a read could outlast a
// deadline): every stop comes, after its move, and close to its time, and
// every poll is answered.
TEST_F(pulse_guide_test, the_stop_is_on_time_while_clients_poll) {
    auto client = player();
    std::atomic<bool> polling{true};
    std::atomic<int> answered{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> pollers;
    for (int i = 0; i < 4; ++i) {
        pollers.emplace_back([&] {
            tcp_test_client planetarium(lx200_port);
            while (polling) {
                planetarium.send(":GR#:GD#");
                if (planetarium.bytes(19, 2000ms)) ++answered;
                std::this_thread::sleep_for(50ms);
            }
        });
        pollers.emplace_back([&] {
            http_test_client guider(alpaca_port);
            while (polling) {
                for (const char* member : {"rightascension", "ispulseguiding"}) {
                    const std::optional<http_test_response> got =
                        guider.get(std::string("/api/v1/telescope/0/") + member);
                    const bool good = got && got->status == 200 &&
                                      got->body.find("\"ErrorNumber\":0") != std::string::npos;
                    (good ? answered : failed)++;
                }
                std::this_thread::sleep_for(50ms);
            }
        });
        pollers.emplace_back([&] {
            tcp_test_client ours(port);
            while (polling) {
                (ours.request("get_ra_dec").starts_with("ok=") ? answered : failed)++;
                std::this_thread::sleep_for(50ms);
            }
        });
    }
    std::this_thread::sleep_for(200ms);

    const int durations[] = {80, 150, 230, 310};
    for (const int duration : durations) {
        SCOPED_TRACE(duration);
        const std::size_t before = scope->command_count();
        ASSERT_EQ(client->request("pulse_guide(direction=north,duration=" + std::to_string(duration) + ")"), "ok");
        ASSERT_TRUE(pulses_over());
        std::this_thread::sleep_for(50ms); // the stop's bytes cross the line
        const std::optional<double> late = overrun(commands_after(before), "Mn", "Qn", duration);
        ASSERT_TRUE(late.has_value());
        EXPECT_GT(*late, -20.0);
        EXPECT_LT(*late, 100.0);
    }
    polling = false;
    for (std::thread& t : pollers) t.join();
    EXPECT_GT(answered.load(), 8);
    EXPECT_EQ(failed.load(), 0);
}

TEST_F(pulse_guide_test, two_axes_pulse_at_once_and_a_second_pulse_on_one_is_refused) {
    auto client = player();
    const std::size_t before = scope->command_count();
    ASSERT_EQ(client->request("pulse_guide(direction=south,duration=400)"), "ok");
    ASSERT_EQ(client->request("pulse_guide(direction=west,duration=250)"), "ok");
    EXPECT_EQ(client->request("guiding"), "ok=(north_south=true,east_west=true)");
    EXPECT_EQ(client->request("pulse_guide(direction=north,duration=100)"), "fail");
    ASSERT_TRUE(pulses_over());
    EXPECT_EQ(client->request("guiding"), "ok=(north_south=false,east_west=false)");
    ASSERT_TRUE(scope->wait_for_commands(before + 5, 2000ms));

    const std::vector<fake_lx200::timed_command> sent = commands_after(before);
    EXPECT_EQ(texts(sent), (std::vector<std::string>{"RG", "Ms", "Mw", "Qw", "Qs"}));
    EXPECT_LT(std::abs(*overrun(sent, "Ms", "Qs", 400)), 100.0);
    EXPECT_LT(std::abs(*overrun(sent, "Mw", "Qw", 250)), 100.0);
    const std::vector<std::string> log = log_lines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("pulse refused : axis north-south is pulsing") != std::string::npos;
    }));
}

TEST_F(pulse_guide_test, a_goto_ends_a_pulse_with_its_stop_first) {
    auto client = player();
    const std::size_t before = scope->command_count();
    ASSERT_EQ(client->request("pulse_guide(direction=east,duration=3000)"), "ok");
    const auto asked = steady_clock::now();
    EXPECT_EQ(client->request("goto(ra=10.5,dec=20.25)"), "ok");
    EXPECT_FALSE(pulsing());
    const std::vector<fake_lx200::timed_command> sent = commands_after(before);
    EXPECT_EQ(texts(sent), (std::vector<std::string>{"RG", "Me", "Qe", "Sr10:30:00", "Sd+20\xDF" "15:00", "MS"}));
    // Stopped at once, long before the pulse's end.
    EXPECT_LT(sent[2].at - asked, 1000ms);
    // During the goto a pulse is refused.
    scope->set_slew_time(2000ms);
    EXPECT_EQ(client->request("goto(ra=11,dec=20)"), "ok");
    EXPECT_EQ(client->request("pulse_guide(direction=east,duration=100)"), "fail");
}

// The scope falls silent with a read of ours on the line: the read fails at
// the pulse's deadline instead of the watchdog's, and the stop is sent.
TEST_F(pulse_guide_test, a_scope_that_falls_silent_during_a_pulse_still_gets_the_stop) {
    auto client = player();
    tcp_test_client reader(port);
    const std::size_t before = scope->command_count();
    ASSERT_EQ(client->request("pulse_guide(direction=north,duration=700)"), "ok");
    scope->set_silent(true);
    const auto asked = steady_clock::now();
    EXPECT_EQ(reader.request("get_ra_dec"), "fail");
    EXPECT_LT(steady_clock::now() - asked, 2000ms); // not the 5 s watchdog
    ASSERT_TRUE(pulses_over());
    std::this_thread::sleep_for(50ms);
    const std::optional<double> late = overrun(commands_after(before), "Mn", "Qn", 700);
    ASSERT_TRUE(late.has_value());
    EXPECT_LT(std::abs(*late), 100.0);
}

} // namespace
