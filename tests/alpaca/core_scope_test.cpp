// The Alpaca devices' door to the core, on the manual clock over a scope
// that answers as the test tells it: shared polls, the slew asked about at
// most once per age, the link opened after the reply, control taken by
// ClientID, the scope's refusal as the reason, and the operation texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "alpaca/core_scope.h"
#include "command_server/status_logger.h"
#include "scope_link/comms_log.h"
#include "scope_link/scope_operations.h"
#include "tests/fixtures/temp_dir.h"

namespace {

// Answers every tell the same way: it records the operation text, fills out with fixed positions
// and the test's moving flag, and returns result. A test switches between success and failure by
// setting result, and said is what last_answer reports as the scope's own reply.
struct scripted_scope final : scope_teller {
    std::vector<std::string> operations;
    std::string result = "ok";
    std::string said = "1#";
    bool moving = false;
    bool linked = true;

    std::string tell(std::string_view operation, tscope_object& out) override {
        operations.emplace_back(operation);
        // A connect operation is what turns the link on, which the claim test sees only after the
        // loop runs.
        if (operation == "connect") linked = true;
        // Reset first so each answer starts from a default tscope_object rather than from what an
        // earlier call left in it.
        out = tscope_object{};
        out.ra = 12.5;
        out.dec = 42.25;
        out.alt = 15.5;
        out.az = 329.5;
        out.moving = moving;
        return result;
    }
    bool connected() const override { return linked; }
    std::string last_answer() const override { return said; }
};

// Stands in for the location and focus panels. The door reads and types latitude and west
// longitude here, the focus speeds run from 1 to 4 with 3 chosen, and stop_after keeps the last
// stretch asked for.
struct typed_panels final : alpaca_panels {
    double latitude_typed = 51, longitude_west_typed = 4;
    int speed = 3;
    bool running = false;
    double latitude() const override { return latitude_typed; }
    double longitude_west() const override { return longitude_west_typed; }
    void type_latitude(double degrees) override { latitude_typed = degrees; }
    void type_longitude_west(double degrees) override { longitude_west_typed = degrees; }
    int focus_speed() const override { return speed; }
    int slowest_focus_speed() const override { return 1; }
    int fastest_focus_speed() const override { return 4; }
    bool focus_running() const override { return running; }
    void cancel_focus_stop() override { running = false; }
    void stretch_focus_stop(int milliseconds) override { stop_after = milliseconds; }
    int stop_after = 0;
};

struct core_scope_test : ::testing::Test {
    manual_clock clock;
    temp_dir dir;
    link_ports ports;
    comms_log file{ports, dir.path()};
    status_logger logger{file};
    control_gate gate{logger};
    scripted_scope scope;
    scope_state state{scope, clock};
    event_loop loop{clock};
    typed_panels panels;
    core_scope door{state, gate, panels, loop, clock, milliseconds(250)};
    std::vector<std::string> shown;

    core_scope_test() {
        logger.add_display([this](const std::string& line) { shown.push_back(line); });
    }
};

} // namespace

TEST_F(core_scope_test, polls_share_one_read_and_a_slew_asks_whether_it_stopped_once_per_age) {
    for (int caller = 0; caller < 5; ++caller) {
        equatorial_position at;
        ASSERT_TRUE(door.read_equatorial(at).ok);
        EXPECT_EQ(at.right_ascension, 12.5);
        EXPECT_EQ(at.declination, 42.25);
    }
    // The clock never moves during the five reads, so they share the one get_ra_dec.
    EXPECT_EQ(scope.operations, std::vector<std::string>{"get_ra_dec"});

    scope.operations.clear();
    bool slewing = true;
    // No slew has been commanded yet, so the answer false comes without any operation reaching the
    // scope.
    ASSERT_TRUE(door.read_slewing(slewing).ok);
    EXPECT_FALSE(slewing);
    EXPECT_TRUE(scope.operations.empty()) << "no slew: the scope is not asked";

    scope.moving = true;
    ASSERT_TRUE(door.slew_to({6.5, -10}).ok);
    for (int poll = 0; poll < 5; ++poll) {
        ASSERT_TRUE(door.read_slewing(slewing).ok);
        EXPECT_TRUE(slewing);
        clock.advance(milliseconds(40));
    }
    // The polls at 0, 40, 80, 120 and 160 ms after the goto share one stopped question. The read
    // below comes 250 ms after it, the age given to the door, and asks again.
    EXPECT_EQ(scope.operations, (std::vector<std::string>{"goto_ra_dec(ra=6.5,dec=-10)", "stopped"}));
    scope.moving = false;
    clock.advance(milliseconds(50));
    ASSERT_TRUE(door.read_slewing(slewing).ok);
    EXPECT_FALSE(slewing);
    EXPECT_EQ(scope.operations.back(), "stopped");
}

TEST_F(core_scope_test, a_claim_opens_the_link_after_the_reply) {
    scope.linked = false;
    // The scope is unlinked, so the claim only marks the link as opening. The second client's
    // claim adds no operation, and connect runs only once the loop runs its due work.
    door.claim_link(4);
    EXPECT_TRUE(door.link_opening());
    EXPECT_FALSE(door.link_open());
    door.claim_link(5);
    EXPECT_EQ(scope.operations, std::vector<std::string>{}) << "nothing before the reply is written";
    loop.run_due();
    EXPECT_EQ(scope.operations, std::vector<std::string>{"connect"});
    EXPECT_FALSE(door.link_opening());
    EXPECT_TRUE(door.link_open());
    door.release_link(4);
    EXPECT_TRUE(door.link_open()) << "one client's release leaves the link to the others";
}

TEST_F(core_scope_test, a_call_takes_control_by_client_and_the_log_says_so_once) {
    // With local control off the gate starts closed. Two calls by client 7 open it but log the
    // play line once, and after the gate goes bored the next call reopens it.
    gate.set_local_control(false);
    EXPECT_FALSE(gate.open());
    door.take_control(7);
    door.take_control(7);
    EXPECT_TRUE(gate.open());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Alpaca client 7 : play"), 1);
    gate.bored();
    EXPECT_FALSE(gate.open());
    door.take_control(7);
    EXPECT_TRUE(gate.open()) << "the next call takes it back";
}

TEST_F(core_scope_test, failures_carry_the_scopes_reason_or_one_of_ours) {
    scope.result = "fail : ";
    // The scope's reply 1Object Below Horizon# becomes the reason without its leading 1 and its
    // closing #.
    scope.said = "1Object Below Horizon#";
    scope_outcome slew = door.slew_to({1, 2});
    EXPECT_FALSE(slew.ok);
    EXPECT_EQ(slew.reason, "Object Below Horizon");

    scope.result = "fail : read from scope failed";
    scope.said = "";
    equatorial_position at;
    EXPECT_EQ(door.read_equatorial(at).reason, "read from scope failed");
    // With nothing said and no text after fail, the door supplies its own reason, Sync refused for
    // a sync.
    scope.result = "fail";
    EXPECT_EQ(door.sync_to({1, 2}).reason, "Sync refused");
}

TEST_F(core_scope_test, moves_tracking_and_focus_send_the_operations_every_front_end_sends) {
    // Axis 0 moves east or west and axis 1 north or south. Each move first sets its speed, and a
    // stop sends both directions of its axis.
    door.move_axis(0, axis_speed::slew, true);
    door.move_axis(1, axis_speed::guide, false);
    door.stop_axis(0);
    door.stop_axis(1);
    door.set_tracking_rate(tracking_choice::lunar);
    door.abort_slew();
    // Outward focus is sent as dir=- and inward as dir=+. The chosen pace uses the panel's speed
    // 3, slowest uses 1 and fastest uses 4.
    door.focus(true, 1200, focus_pace::chosen);
    EXPECT_EQ(panels.stop_after, 0) << "no timed stop runs on the test scope: nothing to stretch";
    door.focus(false, 300, focus_pace::slowest);
    door.focus(true, 300, focus_pace::fastest);
    // Only while the panel's focus is running does a run stretch the timed stop, here to the run's
    // 8000 ms.
    panels.running = true;
    door.focus(false, 8000, focus_pace::chosen);
    EXPECT_EQ(panels.stop_after, 8000) << "a run longer than the panel's Max Timeout";
    door.halt_focus();
    EXPECT_FALSE(panels.running);
    EXPECT_EQ(scope.operations,
              (std::vector<std::string>{"speed_slew", "move_east", "speed_guide", "move_south", "stop_east", "stop_west",
                                        "stop_north", "stop_south", "lunar_tracking", "stop_all",
                                        "focus(speed=3,dir=-,timeout=1200)", "focus(speed=1,dir=+,timeout=300)",
                                        "focus(speed=4,dir=-,timeout=300)", "focus(speed=3,dir=+,timeout=8000)",
                                        "stop_focus"}));
    EXPECT_EQ(door.tracking_rate(), tracking_choice::lunar);
}

TEST_F(core_scope_test, the_site_is_the_location_panels_with_longitude_east_positive) {
    // The panel keeps longitude positive to the west and the door negates it, so 4 west reads as
    // -4 and -70.25 is typed as 70.25.
    EXPECT_EQ(door.site_longitude(), -4);
    door.set_site_longitude(-70.25);
    EXPECT_EQ(panels.longitude_west_typed, 70.25);
    door.set_site_latitude(-33.5);
    EXPECT_EQ(door.site_latitude(), -33.5);
}
