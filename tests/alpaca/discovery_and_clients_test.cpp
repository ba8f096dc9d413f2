/*
 * Checks that discovery answers only the exact probe text, with a JSON object carrying the given
 * port. It also checks that the client roll reports a client as new at its first call and as gone
 * once it has been silent for 60 seconds.
 */
#include <gtest/gtest.h>

#include "alpaca/client_roll.h"
#include "alpaca/discovery_reply.h"

TEST(discovery_reply, only_the_probe_is_answered_with_our_port) {
    EXPECT_EQ(discovery_reply("alpacadiscovery1", 11111), R"({"AlpacaPort":11111})");
    for (const char* other : {"", "alpacadiscovery", "alpacadiscovery2", "ALPACADISCOVERY1", "alpacadiscovery1\n"})
        EXPECT_FALSE(discovery_reply(other, 11111)) << other;
}

TEST(client_roll, a_client_is_new_at_its_first_call_and_gone_after_a_silent_minute) {
    client_roll roll;
    EXPECT_TRUE(roll.called(7, milliseconds(0)));
    EXPECT_FALSE(roll.called(7, milliseconds(30000)));
    EXPECT_TRUE(roll.called(8, milliseconds(50000)));
    // Client 7 last called at 30000 ms, so 89999 is one millisecond short of its minute.
    EXPECT_TRUE(roll.gone_silent(milliseconds(89999)).empty());
    // Client 8's last call at 50000 ms makes 110000 its minute.
    EXPECT_EQ(roll.gone_silent(milliseconds(90000)), std::vector<std::uint32_t>{7});
    EXPECT_EQ(roll.gone_silent(milliseconds(110000)), std::vector<std::uint32_t>{8});
    EXPECT_TRUE(roll.called(7, milliseconds(120000))) << "back after it was said gone";
}
