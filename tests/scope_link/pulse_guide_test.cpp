// Pulse guiding on the manual clock, over the in-memory device at 9600
// baud: what each pulse sends, its stop at the deadline from the loop's
// timer, and the rule that no operation starts that could still be on the
// line at a timed pulse's deadline.
#include "loop/event_loop.h"
#include "scope_link/pulse_guide.h"
#include "tests/scope_link/link_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct pulse_test : link_fixture {
    event_loop loop{clock};
    std::unique_ptr<pulse_guide> pulses;
    // Each command written, with the time it was written.
    std::vector<std::pair<long long, std::string>> sent;

    void SetUp() override {
        settings.scope_type = configuration_settings::lx200;
        make();
        pulses = std::make_unique<pulse_guide>(loop, *operations, *link, ports);
        operations->set_pulses(*pulses);
        ASSERT_EQ(connect(), "ok");
        above.on_message = [this](const std::string& text) {
            constexpr std::string_view written = " : written";
            if (text.ends_with(written)) sent.emplace_back(clock.now().count(), text.substr(0, text.size() - written.size()));
        };
    }

    std::vector<std::string> commands() const {
        std::vector<std::string> texts;
        for (const auto& [at, text] : sent) texts.push_back(text);
        return texts;
    }

    // When the command was written last; -1 if never.
    long long written_at(const std::string& text) const {
        long long at = -1;
        for (const auto& [when, what] : sent)
            if (what == text) at = when;
        return at;
    }

    std::string pulse(const std::string& direction, int duration) {
        return tell("pulse_guide(direction=" + direction + ",duration=" + std::to_string(duration) + ")");
    }

    void queue_position() {
        device.queue_answer("12:08:54#");
        device.queue_answer("+42\xDF" "08:59#");
    }
};

TEST_F(pulse_test, a_timed_pulse_sets_the_guide_rate_moves_and_stops_at_its_deadline_from_the_timer) {
    const long long start = clock.now().count();
    ASSERT_EQ(pulse("north", 500), "ok");
    EXPECT_EQ(commands(), (std::vector<std::string>{"#:RG#", "#:Mn#"}));
    EXPECT_TRUE(pulses->pulsing().north_south);
    EXPECT_FALSE(pulses->pulsing().east_west);

    // The move reaches the scope 11 ms after it was written (ten bytes at
    // 9600 baud); the stop is written so that it reaches the scope 500 ms
    // after the move: 6 ms of its own transit earlier.
    const long long deadline = start + 11 + 500 - 6;
    loop.advance(clock, milliseconds(deadline - 1 - clock.now().count()));
    EXPECT_EQ(written_at("#:Qn#"), -1);
    loop.advance(clock, milliseconds(1));
    EXPECT_EQ(written_at("#:Qn#"), deadline);
    EXPECT_FALSE(pulses->pulsing().any());
}

// get_ra_dec may keep the line for 86 ms at 9600 baud (two commands of
// five bytes, two answers of up to 16 bytes with the scope's start and the
// quiet after them): it starts only when it ends before the deadline. A
// stop starts whenever it comes.
TEST_F(pulse_test, an_operation_that_could_outlast_the_deadline_does_not_start) {
    ASSERT_EQ(operations->serial_time("get_ra_dec"), milliseconds(86));
    ASSERT_EQ(pulse("east", 1000), "ok");
    const milliseconds deadline = *pulses->next_deadline();

    loop.advance(clock, deadline - milliseconds(87) - clock.now());
    queue_position();
    EXPECT_EQ(tell("get_ra_dec"), "ok");

    // It took 20 ms of the 87: the next would end 19 ms too late.
    ASSERT_EQ(clock.now(), deadline - milliseconds(67));
    const std::size_t before = device.writes().size();
    EXPECT_EQ(tell("get_ra_dec"), "fail : pulse guiding");
    EXPECT_EQ(device.writes().size(), before);
    EXPECT_TRUE(logged("get_ra_dec : not started, it could outlast a pulse's deadline"));

    loop.advance(clock, deadline - milliseconds(1) - clock.now());
    // Asking whether the scope moves waits for an answer as a read does.
    EXPECT_EQ(tell("stopped"), "fail : pulse guiding");
    EXPECT_EQ(tell("stop_focus"), "ok");
    EXPECT_EQ(device.writes().back(), "#:FQ#");

    loop.advance(clock, milliseconds(1));
    EXPECT_EQ(written_at("#:Qe#"), deadline.count());
    // Once the pulse is over, everything starts again.
    queue_position();
    EXPECT_EQ(tell("get_ra_dec"), "ok");
}

TEST_F(pulse_test, a_goto_an_abort_or_a_move_on_the_axis_ends_the_pulse_with_its_stop_first) {
    struct ending_case {
        const char* operation;
        std::vector<std::string> answers; // one per command written, the stop's first
        std::vector<std::string> sent;    // from the stop on
    };
    const ending_case cases[] = {
        {"goto_ra_dec(ra=12.5,dec=42.1)",
         {"", "1", "1", "0"},
         {"#:Qs#", "#:Sr12:30:00#", "#:Sd+42\xDF" "06:00#", "#:MS#"}},
        {"stop_all", {}, {"#:Qs#", "#:Q#"}},
        {"move_north", {}, {"#:Qs#", "#:Mn#"}},
        {"stop_south", {}, {"#:Qs#", "#:Qs#"}},
    };
    for (const ending_case& c : cases) {
        SCOPED_TRACE(c.operation);
        ASSERT_EQ(pulse("south", 2000), "ok");
        sent.clear();
        for (const std::string& answer : c.answers) device.queue_answer(answer);
        EXPECT_EQ(tell(c.operation), "ok");
        EXPECT_EQ(commands(), c.sent);
        EXPECT_FALSE(pulses->pulsing().any());
        // Its timer is stopped too: nothing more comes at the old deadline.
        sent.clear();
        loop.advance(clock, milliseconds(2500));
        EXPECT_TRUE(commands().empty());
        // The goto is over before the next case pulses.
        device.queue_answer("#");
        tell("stopped");
    }
}

TEST_F(pulse_test, two_axes_pulse_at_once_and_a_second_pulse_on_a_pulsing_axis_is_refused) {
    ASSERT_EQ(pulse("north", 300), "ok");
    ASSERT_EQ(pulse("west", 600), "ok");
    // The guide rate is set once for both.
    EXPECT_EQ(commands(), (std::vector<std::string>{"#:RG#", "#:Mn#", "#:Mw#"}));
    EXPECT_EQ(pulse("south", 100), "fail : axis north-south is pulsing");
    EXPECT_TRUE(logged("pulse refused : axis north-south is pulsing"));
    // A move on the other axis leaves the pulse alone.
    EXPECT_EQ(pulses->pulsing().north_south, true);

    loop.advance(clock, milliseconds(1000));
    EXPECT_EQ(commands(), (std::vector<std::string>{"#:RG#", "#:Mn#", "#:Mw#", "#:Qn#", "#:Qw#"}));
    EXPECT_LT(written_at("#:Qn#"), written_at("#:Qw#"));
    EXPECT_FALSE(pulses->pulsing().any());
}

TEST_F(pulse_test, a_rate_chosen_during_a_pulse_is_set_once_it_is_over_and_the_last_one_after_every_pulse) {
    EXPECT_EQ(tell("speed_move"), "ok");
    ASSERT_EQ(pulse("east", 200), "ok");
    sent.clear();
    EXPECT_EQ(tell("speed_center"), "ok");
    EXPECT_TRUE(commands().empty()); // the pulse's rate stays the guide rate
    loop.advance(clock, milliseconds(300));
    EXPECT_EQ(commands(), (std::vector<std::string>{"#:Qe#", "#:RC#"}));

    ASSERT_EQ(pulse("west", 200), "ok");
    loop.advance(clock, milliseconds(300));
    EXPECT_EQ(device.writes().back(), "#:RC#");
}

TEST_F(pulse_test, durations_directions_and_a_goto_under_way) {
    EXPECT_EQ(pulse("north", 0), "ok");
    EXPECT_EQ(pulse("north", 10001), "fail : duration out of range : 10001");
    EXPECT_EQ(pulse("north", -1), "fail : duration out of range : -1");
    EXPECT_EQ(pulse("up", 100), "fail : unknown direction : up");
    EXPECT_TRUE(logged("pulse refused : unknown direction : up"));
    EXPECT_EQ(tell("pulse_guide(direction=north)"), "fail : cant find argument : direction");
    EXPECT_TRUE(sent.empty());

    for (const char* answer : {"1", "1", "0"}) device.queue_answer(answer);
    ASSERT_EQ(tell("goto_ra_dec(ra=1,dec=2)"), "ok");
    // The scope is asked, and still slews.
    device.queue_answer("\x7f\x7f#");
    EXPECT_EQ(pulse("east", 100), "fail : a goto is under way");
    EXPECT_TRUE(logged("pulse refused : a goto is under way"));
    device.queue_answer("#");
    EXPECT_EQ(pulse("east", 100), "ok");
}

// A scope that stops answering during a read: the read ends at the pulse's
// deadline and fails, and the stop goes out on time. A read error closes
// the port; the stop opens it again.
TEST_F(pulse_test, a_link_that_fails_during_a_pulse_still_gets_the_stop) {
    ASSERT_EQ(pulse("north", 1000), "ok");
    const milliseconds deadline = *pulses->next_deadline();
    loop.advance(clock, deadline - milliseconds(200) - clock.now());
    EXPECT_EQ(tell("get_ra_dec"), "fail : read from scope failed"); // silent
    EXPECT_EQ(clock.now(), deadline);
    EXPECT_TRUE(logged("read cut at a pulse's deadline : the scope did not answer in time"));
    EXPECT_EQ(above.search_stops, 0); // not the watchdog
    loop.run_due();
    EXPECT_EQ(written_at("#:Qn#"), deadline.count());

    ASSERT_EQ(pulse("south", 1000), "ok");
    device.fail_reads(EIO);
    EXPECT_NE(tell("get_ra_dec"), "ok");
    EXPECT_FALSE(link->port_open());
    device.fail_reads(0);
    const int opens = device.open_count();
    loop.advance(clock, milliseconds(1100));
    EXPECT_EQ(device.open_count(), opens + 1);
    EXPECT_EQ(device.writes().back(), "#:Qs#");
    EXPECT_TRUE(logged("pulse south : the link failed, opening it again for the stop"));

    // Closing the link ends a pulse first.
    ASSERT_EQ(pulse("west", 1000), "ok");
    operations->kill();
    EXPECT_EQ(device.writes().back(), "#:Qw#");
    EXPECT_FALSE(pulses->pulsing().any());
}

TEST_F(pulse_test, a_pulse_in_the_scope_is_one_command_and_runs_until_its_deadline) {
    pulses->settings.method = pulse_method::in_scope;
    ASSERT_EQ(pulse("west", 750), "ok");
    EXPECT_EQ(commands(), (std::vector<std::string>{"#:Mgw0750#"}));
    EXPECT_TRUE(pulses->pulsing().east_west);
    // The scope times it: the line stays free for every operation.
    queue_position();
    EXPECT_EQ(tell("get_ra_dec"), "ok");
    loop.advance(clock, milliseconds(800));
    EXPECT_FALSE(pulses->pulsing().any());
    EXPECT_EQ(device.writes().back(), "#:GD#");
}

} // namespace
