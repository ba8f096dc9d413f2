// The command processor and the local command path with no window, under
// local control (the network switched off), over the test scope.
#include <gtest/gtest.h>

#include "tests/command_server/processor_fixture.h"
#include "text/trim.h"

namespace {

using local_path = processor_fixture;

// Each row gives a request line, the scope operations the fake teller must record for it, and the
// exact reply. An empty list means nothing reached the scope: the processor answered itself
// (get_info, connected), the scope is disabled, or the request was refused. Argument names are
// lowered ("RA" becomes "ra"), but a blank after a comma or an upper-case command name makes the
// request fail.
TEST_F(local_path, each_command_runs_its_operation_with_the_arguments_as_written) {
    struct row {
        const char* line;
        std::vector<std::string> operations;
        const char* reply;
    };
    // move_left(distance=1) reads the position first and then goes to RA 12.0582906081976 at the
    // same dec, which is 0.0900427 h below the 12.1483333 that was read. A request with no closing
    // bracket returns the parser's own text as its reply, and "ok" sent as a command comes back as
    // "nil".
    const row rows[] = {
        {"get_ra_dec", {"get_ra_dec"}, "ok=(ra=12.1483333333333,dec=42.1497222222222)"},
        {"get_az_alt", {"get_az_alt"}, "ok=(alt=15.77,az=329.4575)"},
        {"  get_info  ", {}, "ok=(name=AutoStar,can_query=true,can_sync=true,can_goto=true,can_slew=true,"
                             "can_focus=true,can_track=true,focus_speeds=2)"},
        {"goto(ra=12.5,dec=42.1)", {"goto_ra_dec(ra=12.5,dec=42.1)"}, "ok"},
        {"goto(RA=12.5,DEC=42.1)", {"goto_ra_dec(ra=12.5,dec=42.1)"}, "ok"},
        {"goto(az=10,alt=20)", {"goto_az_alt(az=10,alt=20)"}, "ok"},
        {"goto(ra=12.5, dec=42.1)", {}, "fail"},
        {"GOTO(ra=1,dec=2)", {}, "fail"},
        {"align(ra=1,dec=2)", {"align(ra=1,dec=2)"}, "ok"},
        {"align(ra=1)", {}, "fail"},
        // Only the first character of "dir" goes on; the link then refuses it.
        {"focus(dir=in,speed=2,timeout=500)", {"focus(dir=i,speed=2,timeout=500)"}, "fail"},
        {"focus(dir=,speed=2,timeout=500)", {}, "fail"},
        {"stop_focus", {"stop_focus"}, "ok"},
        {"lunar_tracking", {"lunar_tracking"}, "ok"},
        {"stopped", {"stopped"}, "ok=(moving=false)"},
        {"connected", {}, "ok=(connected=true)"},
        // With the scope disabled these send nothing.
        {"stop", {}, "ok"},
        {"switch_precision", {}, "ok"},
        {"query_high_precision", {}, "ok=(query=low)"},
        {"set_observer(lat=52.1,long=-4.5)", {}, "ok"},
        {"set_observer(lat=52.1)", {}, "fail"},
        {"bored", {}, "fail"},
        {"move_left(distance=1)", {"get_ra_dec", "goto_ra_dec(ra=12.0582906081976,dec=42.1497222222222)"}, "ok"},
        {"nonsense", {}, "fail"},
        {"goto(ra=12.5,dec=42.1", {}, "No closing )\r\n"},
        {"ok", {}, "nil"},
    };
    // Clearing the operations before each row keeps every row's expected list independent of the
    // rows before it; the streamed line names the failing row.
    for (const row& r : rows) {
        operations.clear();
        EXPECT_EQ(request(r.line), r.reply) << r.line;
        EXPECT_EQ(operations, r.operations) << r.line;
    }
}

// A typo in a coordinate would reach the scope as 0 (a goto to RA 0
// answered "ok"): the request fails, nothing is sent, and the status log
// names the argument even with message logging off.
TEST_F(local_path, a_coordinate_that_is_not_a_number_fails_and_reaches_nothing) {
    // Each pair is a request and the one status line it must log: the command, the argument and
    // its raw text. An overflowing 1e999 and a "nan" count as not a number too. The line break
    // inside the align argument shows in the log as "?".
    const std::pair<const char*, const char*> rows[] = {
        {"goto(ra=12:30:00#:Q#,dec=10)", "goto : ra is not a number : 12:30:00#:Q#"},
        {"goto(ra=12.5,dec=ten)", "goto : dec is not a number : ten"},
        {"goto(ra=,dec=10)", "goto : ra is not a number : "},
        {"goto(az=1e999,alt=20)", "goto : az is not a number : 1e999"},
        {"goto(az=10,alt=nan)", "goto : alt is not a number : nan"},
        {"align(ra=1,dec=2x)", "align : dec is not a number : 2x"},
        {"align(ra=1\n12:00:00 forged,dec=2)", "align : ra is not a number : 1?12:00:00 forged"},
        {"move_up(distance=abc)", "move_up : distance is not a number : abc"},
    };
    for (const auto& [line, says] : rows) {
        SCOPED_TRACE(line);
        operations.clear();
        // Clearing shown as well lets the test require exactly one log line per row.
        shown.clear();
        EXPECT_EQ(request(line), "fail");
        EXPECT_TRUE(operations.empty());
        // ASSERT ends the row before shown[0] is read when nothing was logged.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(trim(shown[0]), trim(says));
    }
    // Blanks around a number are no typo; the text goes on as written.
    EXPECT_EQ(request("goto(ra= 12.5 ,dec=+42.1)"), "ok");
    // The blanks and the plus sign survive in the operation, so parsing only checks the text and
    // the scope gets it unchanged.
    EXPECT_EQ(operations, std::vector<std::string>{"goto_ra_dec(ra= 12.5 ,dec=+42.1)"});
}

// Play needs the network on. The first check proves message logging is off, so the "Enable network
// first" line is shown regardless of that setting, and the gate records no playing client.
TEST_F(local_path, play_under_local_control_is_refused_and_says_so_whatever_the_logging) {
    ASSERT_FALSE(logger.message_logging);
    EXPECT_EQ(request("play"), "fail");
    EXPECT_EQ(shown, std::vector<std::string>{"Enable network first"});
    EXPECT_FALSE(gate.client_playing());
}

TEST_F(local_path, reply_values_are_read_by_name_until_the_next_request) {
    // Each request replaces the named values of the previous reply; the getters read them by name,
    // whatever the letter case.
    EXPECT_EQ(processor.send_message_check("get_ra_dec"), command_processor::success);
    double ra = 0, upper = 0;
    EXPECT_TRUE(processor.get_float("ra", ra));
    EXPECT_TRUE(processor.get_float("RA", upper));
    EXPECT_DOUBLE_EQ(ra, 12.1483333333333);
    EXPECT_EQ(ra, upper);
    // last_result is tested before it is dereferenced so that an empty result fails cleanly.
    ASSERT_TRUE(processor.last_result);
    EXPECT_NEAR(processor.last_result->ra, ra, 1e-12);

    // "connect" answers a plain "ok": nothing of the earlier values remains.
    EXPECT_EQ(processor.send_message_check("connect"), command_processor::success);
    EXPECT_FALSE(processor.get_float("ra", ra));
    // The preset text proves that a failed get_string leaves its output untouched.
    std::string text = "kept";
    EXPECT_FALSE(processor.get_string("dec", text));
    EXPECT_EQ(text, "kept");

    // A malformed command from a panel: success, and no values.
    EXPECT_EQ(processor.send_message_check("goto(ra=1"), command_processor::success);
    EXPECT_FALSE(processor.has_options);
    EXPECT_FALSE(processor.last_result);

    // A failure: every getter answers false.
    processor.send_message_check("get_ra_dec");
    // get_ra_dec has just filled the values, so this failure must be what clears them.
    EXPECT_EQ(processor.send_message_check("GOTO(ra=1,dec=2)"), command_processor::failure);
    // The preset flag and number let the final checks show that failed getters do not write their
    // outputs.
    bool flag = true;
    std::int32_t number = 7;
    EXPECT_FALSE(processor.get_float("ra", ra));
    EXPECT_FALSE(processor.get_boolean("ra", flag));
    EXPECT_FALSE(processor.get_integer("ra", number));
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, 7);
}

// A boolean reads true only from the exact text "true", so the model name "True" gives false while
// the getter still succeeds. Text that is not a number makes get_float and get_integer throw
// conversion_error instead of returning false.
TEST_F(local_path, getters_convert_strictly_and_booleans_are_true_only_as_true) {
    // panels.model supplies the name field of the get_info reply.
    panels.model = "True";
    ASSERT_EQ(processor.send_message_check("get_info"), command_processor::success);
    bool flag = true;
    EXPECT_TRUE(processor.get_boolean("name", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(processor.get_boolean("can_track", flag));
    EXPECT_TRUE(flag);
    std::int32_t speeds = 0;
    EXPECT_TRUE(processor.get_integer("focus_speeds", speeds));
    EXPECT_EQ(speeds, 2);
    double value = 0;
    EXPECT_THROW(processor.get_float("name", value), conversion_error);
    EXPECT_THROW(processor.get_integer("can_goto", speeds), conversion_error);
}

TEST_F(local_path, the_log_notes_name_the_failure_text_of_the_caller) {
    // With message logging on, send_message wraps its work in indented entry and exit lines. Each
    // note ends with the caller's failure text: the one send_message_check supplies for the null
    // reply, and the explicit argument for the refused command. Only the second shows the nested
    // process_input lines.
    logger.message_logging = true;
    EXPECT_EQ(processor.send_message_check("ok"), command_processor::failure);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"  send_message >>",
                                        "    i said : ok : and received a null repsonse : No response from server",
                                        "  << send_message"}));
    // Clearing here lets the second sequence be compared on its own.
    shown.clear();
    EXPECT_EQ(processor.send_message("nonsense", "Connection to scope failed"), command_processor::failure);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"  send_message >>", "      process_input >>",
                                        "      << process_input",
                                        "    i said : nonsense : but reported : Connection to scope failed",
                                        "  << send_message"}));
}

TEST_F(local_path, set_observer_with_a_value_that_is_not_a_number_raises_to_the_caller) {
    // Setting request_text directly and calling process_input with no window lets the
    // conversion_error from "north" reach the caller instead of becoming "fail".
    processor.request_text = "set_observer(lat=north,long=1)";
    std::unique_ptr<tscope_object> result;
    EXPECT_THROW(processor.process_input(nullptr, result), conversion_error);
    // The next request starts clean.
    EXPECT_EQ(request("connected"), "ok=(connected=true)");
}

TEST_F(local_path, precision_is_what_the_scope_reported_last) {
    // With the scope enabled, these requests reach the teller, unlike the disabled-scope rows of
    // the table test.
    settings.scope_enabled = true;
    bool scope_high = false;
    // The fake flips its state on each switch and stamps that state on every result. So connect
    // reports low, the switch reports high, and each query repeats the last stamped value; before
    // any report the query answers high.
    teller.answer = [&](std::string_view op, tscope_object& result) {
        if (op == "switch_precision") scope_high = !scope_high;
        result.high_precision = scope_high;
        return std::string("ok");
    };
    EXPECT_EQ(request("query_high_precision"), "ok=(query=high)"); // nothing reported yet
    EXPECT_EQ(request("connect"), "ok");
    EXPECT_EQ(request("query_high_precision"), "ok=(query=low)");
    EXPECT_EQ(request("switch_precision"), "ok=(switch=high)");
    EXPECT_EQ(request("query_high_precision"), "ok=(query=high)");
    EXPECT_EQ(request("stop"), "ok");
    // The queries never reach the scope, and stop goes out as stop_all.
    EXPECT_EQ(operations, (std::vector<std::string>{"connect", "switch_precision", "stop_all"}));
}

TEST_F(local_path, a_disconnect_under_local_control_switches_the_panels_off) {
    EXPECT_EQ(processor.send_message_check("disconnect"), command_processor::success);
    // Under local control a disconnect calls change_panel exactly once, with false.
    EXPECT_EQ(panels.change_panel_calls, std::vector<bool>{false});
}

} // namespace
