// Who may command the scope: "play" and "bored" of our clients in every
// state of the network switch, and a front end without "play" taking
// control through the gate and losing it to "bored".
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/command_server/processor_fixture.h"

namespace {

struct control_gate_test : processor_fixture {
    control_gate_test() { request("connect"); }

    long shown_count(const std::string& line) const { return std::count(shown.begin(), shown.end(), line); }
};

TEST_F(control_gate_test, play_and_bored_in_every_state_of_the_switch) {
    enum class state { local, network_on, playing };
    struct row {
        state before;
        const char* request;
        const char* reply;
        bool playing_after;
    };
    const row rows[] = {
        {state::local, "play", "fail", false},
        {state::local, "bored", "fail", false},
        {state::local, "get_ra_dec", "ok=(ra=12.1483333333333,dec=42.1497222222222)", false},
        {state::network_on, "get_ra_dec", "fail", false},
        {state::network_on, "bored", "fail", false},
        {state::network_on, "play", "ok=(model=1)", true},
        {state::playing, "get_ra_dec", "ok=(ra=12.1483333333333,dec=42.1497222222222)", true},
        {state::playing, "play", "ok=(model=1)", true},
        {state::playing, "bored", "ok", false},
    };
    for (const row& r : rows) {
        gate.end_play();
        gate.set_local_control(r.before == state::local);
        if (r.before == state::playing) gate.play();
        EXPECT_EQ(request(r.request), r.reply) << r.request;
        EXPECT_EQ(gate.client_playing(), r.playing_after) << r.request;
    }
    // The switch turned off ends the claim; turned on again, nothing passes.
    gate.play();
    gate.end_play();
    gate.set_local_control(true);
    gate.set_local_control(false);
    EXPECT_EQ(request("get_info"), "fail");
}

TEST_F(control_gate_test, a_front_end_session_takes_control_says_so_once_and_bored_gives_it_back) {
    gate.set_local_control(false);
    control_session first, second;
    gate.take(first, "LX200", "#1");
    EXPECT_TRUE(gate.client_playing());
    EXPECT_EQ(request("get_info").substr(0, 4), "ok=(");

    EXPECT_EQ(request("bored"), "ok");
    EXPECT_EQ(request("get_info"), "fail");
    gate.take(first, "LX200", "#1");
    gate.take(second, "LX200", "#2");
    EXPECT_EQ(request("get_info").substr(0, 4), "ok=(");
    EXPECT_EQ(shown_count("LX200 client #1 : play"), 1);
    EXPECT_EQ(shown_count("LX200 client #2 : play"), 1);
}

} // namespace
