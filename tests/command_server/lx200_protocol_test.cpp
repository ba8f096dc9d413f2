// The LX200 endpoint's answers with no socket: the framing of a client's
// bytes, each command's answer byte for byte, the operations it runs, the
// shared target and precision, the position cache on the manual clock, and
// the gate.
#include <gtest/gtest.h>

#include "command_server/lx200_framing.h"
#include "command_server/lx200_protocol.h"
#include "command_server/scope_state.h"
#include "tests/command_server/processor_fixture.h"

namespace {

// The framer keeps partial bytes between feed calls and returns each command without its ":" and
// "#". The ACK byte is returned at once, with no "#".
TEST(lx200_framing, commands_are_cut_at_hash_whatever_the_packets) {
    lx200_framer framer;
    EXPECT_EQ(framer.feed(":RS#:GD#"), (std::vector<std::string>{"RS", "GD"}));
    // Stellarium's leading "#", a command across two reads, ACK alone.
    EXPECT_EQ(framer.feed("#:GR#:Sr12:3"), std::vector<std::string>{"GR"});
    // The buffered "Sr12:3" joins "0:00#" into one command.
    EXPECT_EQ(framer.feed("0:00#\x06"), (std::vector<std::string>{"Sr12:30:00", "\x06"}));
    // Junk between commands, line ends and a lone "#" mean nothing.
    EXPECT_EQ(framer.feed(std::string("\r\nxyz##\0:GR#", 12)), std::vector<std::string>{"GR"});
    // A frame of 64 bytes is taken; a longer one goes up to its "#".
    EXPECT_EQ(framer.feed(":" + std::string(64, 'a') + "#"), std::vector<std::string>{std::string(64, 'a')});
    // Sixty-five bytes after the colon exceed the limit, so nothing is returned. The rest of that
    // frame, up to its "#", is then dropped, and GR after it is read normally.
    EXPECT_TRUE(framer.feed(":" + std::string(65, 'a')).empty());
    EXPECT_EQ(framer.feed("aaa#:GR#"), std::vector<std::string>{"GR"});
}

// A frame that lost its "#" must not swallow the command after it: the
// framer starts again at the next ":", wherever the over-long frame ended.
TEST(lx200_framing, an_over_long_frame_resynchronises_at_the_next_colon) {
    const std::string long_frame = ":" + std::string(70, 'x');
    // The cases are a 70-byte frame then a colon, exactly 64 bytes then a colon, and a long frame
    // followed by an ACK byte, junk and two commands. GR must come first in each, so the
    // unterminated bytes and the ACK inside them are never returned; the last command must be the
    // final one sent.
    for (const std::string& bytes : {long_frame + ":GR#", ":" + std::string(64, 'x') + ":GR#",
                                     long_frame + "\x06yy:GR#:GD#"}) {
        lx200_framer framer;
        SCOPED_TRACE(bytes);
        const std::vector<std::string> commands = framer.feed(bytes);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.back(), bytes.ends_with(":GD#") ? "GD" : "GR");
        EXPECT_EQ(commands.front(), "GR");
    }
    // Feeding one byte at a time must give the same single GR, so the over-long state carries
    // across feed calls.
    lx200_framer framer; // one byte at a time, as a slow link brings them
    std::vector<std::string> commands;
    for (const char c : long_frame + ":GR#")
        for (std::string& command : framer.feed(std::string_view(&c, 1))) commands.push_back(command);
    EXPECT_EQ(commands, std::vector<std::string>{"GR"});
}

// The fixture puts a scope_state on the fixture's teller and manual clock, and an lx200_protocol
// on that state, the gate, the panels and default settings. client is one connection, known by its
// address text.
struct lx200_protocol_test : processor_fixture {
    lx200_settings options;
    scope_state state{teller, clock};
    lx200_protocol protocol{state, gate, panels, options};
    lx200_client client{"127.0.0.1:40000"};

    // The version and the universal-time source are fixed so that GVN, GL and GC give fixed
    // answers. Connecting through the local path first keeps connect out of later operation lists;
    // the network is then switched on so LX200 commands pass the gate.
    lx200_protocol_test() {
        protocol.version = "1.2.3";
        // Noon, 11 December 2026, universal time.
        protocol.universal_time = [] { return std::time_t(1796990400); };
        EXPECT_EQ(request("connect"), "ok");
        operations.clear();
        gate.set_local_control(false); // the network is on
    }

    // answer returns nullopt for commands that reply nothing.
    std::optional<std::string> ask(std::string_view command) { return protocol.answer(command, client); }
};

// Sr12:30:00 and Sd+42*06:00 set a target of 12.5 h and 42.1 degrees, which MS and CM then use.
// Hour 25, minute 60, dec 91 and text answer "0". GD and GZ run no operation because they reuse
// the position that GR and GA just read.
TEST_F(lx200_protocol_test, every_command_answers_as_a_meade_does) {
    struct row {
        const char* command;
        std::optional<std::string> answer;
        std::vector<std::string> operations;
    };
    const std::optional<std::string> none;
    const row rows[] = {
        {"\x06", "A", {}}, // an AutoStar
        {"GR", "12:08:54#", {"get_ra_dec"}},
        {"GD", "+42\xDF" "08:59#", {}},
        {"GA", "+15\xDF" "46:12#", {"get_az_alt"}},
        {"GZ", "329\xDF" "27:27#", {}},
        {"Sr12:30:00", "1", {}},
        {"Sd+42*06:00", "1", {}},
        {"MS", "0", {"goto_ra_dec(ra=12.5,dec=42.1)"}},
        {"CM", " Coordinates     matched.        #", {"align(ra=12.5,dec=42.1)"}},
        {"Sr 25:00:00", "0", {}},
        {"Sr12:60:00", "0", {}},
        {"Sd+91*00:00", "0", {}},
        {"Sdnorth", "0", {}},
        {"D", "#", {"stopped"}}, // the test scope is never moving
        {"Q", none, {"stop_all"}},
        {"Mn", none, {"move_north"}},
        {"Qw", none, {"stop_west"}},
        {"RC", none, {"speed_center"}},
        {"RS", none, {"speed_slew"}},
        {"Gt", "+51\xDF" "00#", {}},
        {"Gg", "004\xDF" "00#", {}},
        {"GG", "+00#", {}},
        {"GL", "12:00:00#", {}},
        {"GC", "12/11/26#", {}},
        {"Gc", "24#", {}},
        {"GVP", "AutoStar#", {}},
        {"GVN", "1.2.3#", {}},
        {"St+52*10", "1", {}},
        {"Sg355*30", "1", {}},
        {"SG-01", "1", {}},
        {"St+95*00", "0", {}},
        {"SL21:30:00", "1", {}},
        {"SL25:00:00", "0", {}},
        {"SC12/11/26", "1Updating Planetary Data#                              #", {}},
        {"SC13/40/26", "0", {}},
        {"ED", none, {}},
        {"", none, {}},
    };
    for (const row& r : rows) {
        operations.clear();
        EXPECT_EQ(ask(r.command), r.answer) << r.command;
        EXPECT_EQ(operations, r.operations) << r.command;
    }
    // Each accepted St, Sg or SG records latitude, longitude and offset, and changes only its own
    // field of the fake's location, which stays at 51, 4, 0. St+52*10 gives 52.1667; Sg355*30
    // gives 355.5; SG-01 gives an offset of 1. The refused St+95 records nothing.
    EXPECT_EQ(panels.locations_set, (std::vector<std::vector<double>>{
                                        {52 + 10 / 60.0, 4, 0}, {51, 355.5, 0}, {51, 4, 1}}));
}

// A target half set by each of two connections is used by either of them, and U from one switches
// the precision for all. In low precision, GR gives minutes with tenths (08:54 is 08.9) and GD and
// GZ round to whole minutes.
TEST_F(lx200_protocol_test, precision_and_target_are_the_endpoints_not_a_connections) {
    lx200_client other{"127.0.0.1:40001"};
    EXPECT_EQ(protocol.answer("Sr01:02:03", client), "1");
    EXPECT_EQ(protocol.answer("Sd-05*30:00", other), "1");
    EXPECT_EQ(protocol.answer("MS", other), "0");
    // 01:02:03 is 1 + 2/60 + 3/3600 = 1.03416666666667 h, and -05*30:00 is -5.5 degrees.
    EXPECT_EQ(operations.back(), "goto_ra_dec(ra=1.03416666666667,dec=-5.5)");

    EXPECT_EQ(protocol.answer("U", client), std::nullopt);
    EXPECT_EQ(protocol.answer("GR", other), "12:08.9#");
    EXPECT_EQ(protocol.answer("GD", other), "+42\xDF" "09#"); // 08:59, to the nearest minute
    EXPECT_EQ(protocol.answer("GZ", other), "329\xDF" "27#");
    // Low-precision targets are read too.
    EXPECT_EQ(protocol.answer("Sr12:30.5", other), "1");
    EXPECT_EQ(protocol.answer("Sd+42*06", other), "1");
    EXPECT_EQ(protocol.answer("MS", client), "0");
    EXPECT_EQ(operations.back(), "goto_ra_dec(ra=12.5083333333333,dec=42.1)");
}

// One get_ra_dec serves GR and GD for all three clients. On the manual clock the cached read still
// answers at 249 ms and is read again at 250 ms.
TEST_F(lx200_protocol_test, polls_within_the_age_share_one_read_of_the_scope) {
    lx200_client second{"b"}, third{"c"};
    for (lx200_client* c : {&client, &second, &third}) {
        EXPECT_EQ(protocol.answer("GR", *c), "12:08:54#");
        EXPECT_EQ(protocol.answer("GD", *c), "+42\xDF" "08:59#");
    }
    clock.advance(milliseconds(249));
    protocol.answer("GR", second);
    EXPECT_EQ(operations, std::vector<std::string>{"get_ra_dec"});
    clock.advance(milliseconds(1));
    protocol.answer("GR", third);
    EXPECT_EQ(operations, (std::vector<std::string>{"get_ra_dec", "get_ra_dec"}));
    // A goto moves the scope: the next poll reads it anew.
    protocol.answer("Sr01:00:00", client);
    protocol.answer("Sd+01*00:00", client);
    protocol.answer("MS", client);
    protocol.answer("GR", client);
    // The goto drops the cache, so this GR reads the scope again with no time passed.
    EXPECT_EQ(operations.back(), "get_ra_dec");
}

// A refused MS answers "1", a reason and "#". An empty reason after "fail : " becomes "Slew
// refused"; any other text is passed on as it is.
TEST_F(lx200_protocol_test, a_refused_goto_answers_one_and_a_reason) {
    protocol.answer("Sr01:00:00", client);
    protocol.answer("Sd+01*00:00", client);
    teller.answer = [](std::string_view, tscope_object&) { return std::string("fail : "); };
    EXPECT_EQ(ask("MS"), "1Slew refused#");
    teller.answer = [](std::string_view, tscope_object&) { return std::string("fail : read from scope failed"); };
    EXPECT_EQ(ask("MS"), "1read from scope failed#");
    scope_state fresh_state{teller, clock};
    lx200_protocol fresh{fresh_state, gate, panels, options};
    // A fresh state has no target, so it refuses without any scope operation; only the two earlier
    // gotos are recorded.
    EXPECT_EQ(fresh.answer("MS", client), "1No target set#");
    EXPECT_TRUE(operations.size() == 2);
}

TEST_F(lx200_protocol_test, a_command_that_reaches_the_scope_plays_and_says_so_once) {
    // ACK and Sr are answered without the scope, so no client plays yet; GR is the first command
    // that reaches the scope.
    EXPECT_EQ(ask("\x06"), "A");
    EXPECT_EQ(ask("Sr01:00:00"), "1");
    EXPECT_FALSE(gate.client_playing());
    ask("GR");
    ask("GD");
    EXPECT_TRUE(gate.client_playing());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "LX200 client 127.0.0.1:40000 : play"), 1);
    // "bored" from one of our clients takes control back until the next one.
    EXPECT_EQ(request("bored"), "ok");
    EXPECT_FALSE(gate.client_playing());
    // Q takes control again after "bored", but the play note is not logged a second time.
    ask("Q");
    EXPECT_TRUE(gate.client_playing());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "LX200 client 127.0.0.1:40000 : play"), 1);
}

TEST_F(lx200_protocol_test, the_first_command_to_reach_the_scope_connects_it) {
    // Disconnect is a local request, so local control is switched on for it and off again after.
    gate.set_local_control(true);
    EXPECT_EQ(request("disconnect"), "ok");
    gate.set_local_control(false);
    operations.clear();
    EXPECT_EQ(ask("GR"), "12:08:54#");
    // The scope is disconnected, so the first command that needs it sends connect before its own
    // operation.
    EXPECT_EQ(operations, (std::vector<std::string>{"connect", "get_ra_dec"}));
}

TEST_F(lx200_protocol_test, the_mount_mode_follows_the_model_unless_a_key_says_otherwise) {
    // With model index 0 the ACK answer is "P", not the fixture's "A"; a mount_mode setting
    // replaces it with its own text.
    panels.index = 0;
    EXPECT_EQ(ask("\x06"), "P");
    options.mount_mode = "L";
    EXPECT_EQ(ask("\x06"), "L");
}

} // namespace
