// The scope state on the manual clock, over a scope that answers as a test
// tells it: polls sharing one read, readings that age or go stale, the slew
// flag, and the operation texts every front end sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command_server/scope_state.h"
#include "scope_link/scope_operations.h"

namespace {

// A scope whose every answer the test decides; each operation is recorded.
struct scripted_scope final : scope_teller {
    // Each call to tell appends here first, so operations that fail are recorded too, as the goto
    // to ra=1,dec=2 in the slewing test shows.
    std::vector<std::string> operations;
    // Any text not starting with "ok" makes tell a failure; "ok" and "ok=..." both count as
    // success.
    std::string result = "ok";
    // Returned by last_answer; the operations test expects every reply's said to equal it.
    std::string said = "1#";
    tscope_object position; // what a read of the position gives
    bool moving = false;

    std::string tell(std::string_view operation, tscope_object& out) override {
        operations.emplace_back(operation);
        // A failure overwrites out with an all-zero, not-moving object before returning the text,
        // so no earlier position reaches a failed read.
        if (!result.starts_with("ok")) {
            out = tscope_object{0, 0, 0, 0, 0, false}; // what a failed read leaves: nothing of use
            return result;
        }
        // The moving flag is kept apart from position so a test can start or stop the scope
        // without touching the coordinates.
        out = position;
        out.moving = moving;
        return result;
    }
    bool connected() const override { return true; }
    std::string last_answer() const override { return said; }
};

struct scope_state_test : ::testing::Test {
    manual_clock clock;
    scripted_scope scope;
    // Members are built in declaration order, so clock and scope exist before state is given them.
    scope_state state{scope, clock};

    scope_state_test() {
        scope.position.ra = 12.5;
        scope.position.dec = 42.25;
        scope.position.alt = 15.5;
        scope.position.az = 329.5;
    }

    // Readings younger than 250 ms are shared; at exactly 250 ms a new read is made, as the first
    // test traces.
    position_answer poll(position_frame frame = position_frame::equatorial) {
        return state.position(frame, milliseconds(250));
    }
};

// Five polls at 0, 40, 80, 120 and 160 ms all report read_at 0, so only the first one reaches the
// scope.
TEST_F(scope_state_test, callers_within_the_age_share_one_read_and_an_older_reading_is_read_again) {
    for (int caller = 0; caller < 5; ++caller) {
        const position_answer answer = poll();
        ASSERT_TRUE(answer.reply.ok());
        EXPECT_EQ(answer.reading->at.ra, 12.5);
        EXPECT_EQ(answer.reading->read_at, milliseconds(0));
        clock.advance(milliseconds(40));
    }
    // Each frame is a read of its own.
    EXPECT_EQ(poll(position_frame::horizontal).reading->at.az, 329.5);
    EXPECT_EQ(scope.operations, (std::vector<std::string>{"get_ra_dec", "get_az_alt"}));

    // The horizontal poll ran at 200 ms, so the clock now stands at 249 ms and the reading is
    // still shared.
    clock.advance(milliseconds(49)); // 249 ms after the first read
    poll();
    EXPECT_EQ(scope.operations.size(), 2u);
    // Now at 250 ms the age limit is reached, so this poll reads again and read_at becomes 250.
    clock.advance(milliseconds(1)); // 250 ms: too old
    scope.position.ra = 13;
    const position_answer answer = poll();
    EXPECT_EQ(answer.reading->at.ra, 13);
    EXPECT_EQ(answer.reading->read_at, milliseconds(250));
    EXPECT_EQ(scope.operations.back(), "get_ra_dec");
    EXPECT_EQ(scope.operations.size(), 3u);
}

TEST_F(scope_state_test, a_failed_read_keeps_the_last_good_reading_marked_stale) {
    scope.result = "fail : read from scope failed";
    // With no good reading yet, a failure gives the text after "fail : " as its reason and no
    // reading at all.
    const position_answer before_any = poll();
    EXPECT_FALSE(before_any.reply.ok());
    EXPECT_EQ(before_any.reply.reason(), "read from scope failed");
    EXPECT_FALSE(before_any.reading);

    scope.result = "ok";
    poll();
    // 300 ms is past the 250 ms age, so the next poll goes to the scope and fails.
    clock.advance(milliseconds(300));
    scope.result = "fail : read from scope failed";
    const position_answer failed = poll();
    EXPECT_FALSE(failed.reply.ok());
    EXPECT_EQ(failed.reply.reason(), "read from scope failed");
    ASSERT_TRUE(failed.reading);
    EXPECT_TRUE(failed.reading->stale);
    EXPECT_EQ(failed.reading->at.ra, 12.5);
    EXPECT_EQ(failed.reading->at.dec, 42.25);
    // The stale reading keeps the time it was read at, not the time of the failure.
    EXPECT_EQ(failed.reading->read_at, milliseconds(0));

    // A stale reading is never answered as fresh: the next poll reads, at once.
    scope.result = "ok";
    const position_answer again = poll();
    EXPECT_TRUE(again.reply.ok());
    EXPECT_FALSE(again.reading->stale);
    // Four reads in all: the first failed one, the good one at 0 ms, the failed one at 300 ms and
    // this one.
    EXPECT_EQ(scope.operations.size(), 4u);
}

TEST_F(scope_state_test, a_goto_accepted_sets_slewing_and_only_stopped_at_rest_clears_it) {
    // An empty reason after "fail : " still fails, and the refused goto leaves slewing unset.
    scope.result = "fail : ";
    EXPECT_FALSE(state.go_to(1, 2).ok());
    EXPECT_FALSE(state.slewing());

    scope.result = "ok";
    // A fresh reading is cached first, so the poll after the goto shows a read made again without
    // the clock moving.
    poll();
    EXPECT_TRUE(state.go_to(12.5, 42.1).ok());
    EXPECT_TRUE(state.slewing());
    // The scope moves: the reading before the goto is not an answer any more.
    poll();
    EXPECT_EQ(scope.operations,
              (std::vector<std::string>{"goto_ra_dec(ra=1,dec=2)", "get_ra_dec", "goto_ra_dec(ra=12.5,dec=42.1)",
                                        "get_ra_dec"}));

    // A stop check that sees the scope moving keeps slewing set.
    scope.moving = true;
    EXPECT_TRUE(state.stopped().object.moving);
    EXPECT_TRUE(state.slewing());
    scope.moving = false;
    // A failed stop check also keeps it set; only an accepted check with the scope at rest clears
    // it.
    scope.result = "fail";
    EXPECT_FALSE(state.stopped().ok());
    EXPECT_TRUE(state.slewing());
    scope.result = "ok";
    EXPECT_FALSE(state.stopped().object.moving);
    EXPECT_FALSE(state.slewing());
}

TEST_F(scope_state_test, each_operation_is_built_once_here_and_moves_make_the_readings_stale) {
    struct row {
        std::function<scope_reply(scope_state&)> run;
        const char* operation;
        bool moves;
    };
    const row rows[] = {
        {[](scope_state& s) { return s.sync(1.03416666666667, -5.5); }, "align(ra=1.03416666666667,dec=-5.5)", true},
        {[](scope_state& s) { return s.stop(); }, "stop_all", true},
        {[](scope_state& s) { return s.move(sky_direction::north); }, "move_north", true},
        {[](scope_state& s) { return s.stop_moving(sky_direction::west); }, "stop_west", true},
        {[](scope_state& s) { return s.set_move_speed(move_speed::center); }, "speed_center", false},
        {[](scope_state& s) { return s.track(tracking_rate::lunar); }, "lunar_tracking", false},
        {[](scope_state& s) { return s.track(tracking_rate::sidereal); }, "default_tracking", false},
    };
    // Each row starts from a fresh cached reading; the clock never moves here, so the second poll
    // reads the scope only if the operation threw that reading away.
    for (const row& r : rows) {
        poll();
        scope.operations.clear();
        // The reply carries the scope's last answer, here "1#".
        EXPECT_EQ(r.run(state).said, "1#") << r.operation;
        poll();
        std::vector<std::string> expected{r.operation};
        if (r.moves) expected.push_back("get_ra_dec");
        EXPECT_EQ(scope.operations, expected) << r.operation;
    }
}

TEST_F(scope_state_test, the_tracking_rate_is_the_last_one_the_scope_accepted) {
    // No rate has been accepted yet, so tracking is empty.
    EXPECT_FALSE(state.tracking());
    state.track(tracking_rate::lunar);
    scope.result = "fail";
    // Refused, so the rate stays lunar.
    state.track(tracking_rate::sidereal);
    EXPECT_EQ(state.tracking(), tracking_rate::lunar);
}

} // namespace
