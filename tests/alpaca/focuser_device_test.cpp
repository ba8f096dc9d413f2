/*
 * Drives the focuser through whole HTTP requests. It checks the fixed relative capabilities and
 * the readings that are not implemented. It also checks that a move turns Position into a timed
 * run, with the sign as direction and the size as milliseconds. Bad moves are refused before
 * anything reaches the scope.
 */
#include "tests/alpaca/api_fixture.h"

namespace {

const std::string base = "/api/v1/focuser/0/";

} // namespace

TEST_F(api_fixture, focuser_is_relative_and_moves_for_a_time) {
    EXPECT_EQ(json(get(base + "absolute"))["Value"], false);
    EXPECT_EQ(json(get(base + "maxstep"))["Value"], 10000);
    EXPECT_EQ(json(get(base + "maxincrement"))["Value"], 10000);
    EXPECT_EQ(json(get(base + "tempcomp"))["Value"], false);
    EXPECT_EQ(json(get(base + "interfaceversion"))["Value"], 4);
    for (const char* reading : {"position", "temperature", "stepsize"})
        EXPECT_EQ(json(get(base + reading))["ErrorNumber"], alpaca_error::not_implemented) << reading;
    EXPECT_EQ(json(put(base + "tempcomp", "TempComp=true"))["ErrorNumber"], alpaca_error::not_implemented);

    EXPECT_EQ(json(put(base + "move", "Position=1200&ClientID=6"))["ErrorNumber"], 0);
    EXPECT_EQ(json(get(base + "ismoving"))["Value"], true);
    EXPECT_EQ(json(put(base + "halt", "ClientID=6"))["ErrorNumber"], 0);
    EXPECT_EQ(json(get(base + "ismoving"))["Value"], false);
    EXPECT_EQ(json(put(base + "move", "Position=-10000"))["ErrorNumber"], 0);
    // Each move and halt records control with its ClientID first, and a missing ClientID is 0.
    // Reads of ismoving also record control 0, while the fixed-value reads above record nothing.
    // Position 1200 runs out and -10000 runs in.
    EXPECT_EQ(scope.calls, (std::vector<std::string>{"control 6", "focus out 1200", "control 0", "control 6",
                                                     "halt focus", "control 0", "control 0", "focus in 10000"}));

    scope.calls.clear();
    // 10001 is one over maxstep. The lowercase key draws HTTP 400 instead of an Alpaca error, and
    // with the link closed even a valid move reaches nothing.
    EXPECT_EQ(json(put(base + "move", "Position=10001"))["ErrorNumber"], alpaca_error::invalid_value);
    EXPECT_EQ(status(put(base + "move", "position=5")), 400);
    scope.open = false;
    EXPECT_EQ(json(put(base + "move", "Position=5"))["ErrorNumber"], alpaca_error::not_connected);
    EXPECT_EQ(scope.calls, std::vector<std::string>{});
}
