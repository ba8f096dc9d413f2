// The slew panel: the slew buttons under both methods and swapped labels,
// busy clicks, goto, the edit boxes' normalisation, the window percentage,
// the labels' lock, and the settings that come back after a restart.
#include "tests/panels/panel_fixture.h"

#include "panels/part_normalisation.h"

namespace {

// Each test starts the program on the default server.ini, the disabled test scope of an AutoStar.
struct slew_panel : panel_fixture {
    void SetUp() override { start(); }
};

TEST_F(slew_panel, each_button_sends_the_move_its_labels_and_method_choose) {
    struct button_case {
        void (*button)(Tscope_control&);
        bool swapped;
        int method;
        const char* command;
    } cases[] = {
        {[](Tscope_control& c) { c.north_button_down(); }, false, 0, "move_screen_up"},
        {[](Tscope_control& c) { c.north_button_down(); }, true, 0, "move_screen_down"},
        {[](Tscope_control& c) { c.south_button_down(); }, false, 0, "move_screen_down"},
        {[](Tscope_control& c) { c.south_button_down(); }, true, 0, "move_screen_up"},
        {[](Tscope_control& c) { c.east_button_down(); }, false, 0, "move_screen_left"},
        {[](Tscope_control& c) { c.east_button_down(); }, true, 0, "move_screen_right"},
        {[](Tscope_control& c) { c.west_button_down(); }, false, 0, "move_screen_right"},
        {[](Tscope_control& c) { c.west_button_down(); }, true, 0, "move_screen_left"},
        // By units the labels play no part: the processor applies them.
        {[](Tscope_control& c) { c.north_button_down(); }, true, 1, "move_up(distance=0.0166666666666667)"},
        {[](Tscope_control& c) { c.south_button_down(); }, false, 1, "move_down(distance=0.0166666666666667)"},
        {[](Tscope_control& c) { c.east_button_down(); }, false, 1, "move_right(distance=0.0166666666666667)"},
        {[](Tscope_control& c) { c.west_button_down(); }, true, 1, "move_left(distance=0.0166666666666667)"},
    };
    // Unlocking the labels lets the label clicks in the loop swap them.
    control->locked_check.set_checked(false);
    // A move of one arcminute is 1/60 of a degree, the 0.0166666666666667 the units method sends.
    control->move_degrees = 0;
    control->move_minutes = 1;
    control->move_seconds = 0;
    for (const button_case& c : cases) {
        SCOPED_TRACE(c.command);
        // A label is clicked only when its state differs from the one the case wants, since each
        // click toggles the pair.
        if ((control->north_label.caption() == "S") != c.swapped) control->north_labelClick();
        if ((control->east_label.caption() == "W") != c.swapped) control->east_labelClick();
        // Method 0 moves by the window and method 1 moves by the angle in the edits.
        if (c.method == 0) control->change_window_method(); else control->change_degree_method();
        // slew_busy is cleared so that a case left busy by the one before cannot swallow this
        // click.
        control->slew_busy = false;
        forget_sent();
        c.button(*control);
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(sent().front(), c.command);
    }
}

TEST_F(slew_panel, a_zero_distance_sends_nothing_and_a_busy_panel_ignores_clicks) {
    control->change_degree_method();
    control->move_degrees = control->move_minutes = control->move_seconds = 0;
    // With a zero distance nothing goes out, yet the begin and end of the press are logged and the
    // panel is not left busy.
    control->north_button_down();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(logged("north - begin"));
    EXPECT_TRUE(logged("north - end"));
    EXPECT_FALSE(control->slew_busy);

    control->slew_busy = true;
    forget_sent();
    control->north_button_down();
    control->south_button_down();
    control->east_button_down();
    control->west_button_down();
    control->connect_to_scope_click();
    control->disconnect_from_scope_click();
    // While busy, even connect and disconnect leave the status log empty.
    EXPECT_TRUE(program->network->status_log.lines().empty());
}

// The first case is 12h 30m 36s, which is 12 + 0.5 + 0.01 = 12.51 hours, and 45° 30′, which is
// 45.5 degrees. In the second, "36.5" is not an integer and counts as 0. In the third, "x" and ""
// count as 0, and 10° −30′ gives 9.5.
TEST_F(slew_panel, goto_reads_the_six_edits_as_they_stand) {
    struct goto_case {
        const char* parts[6];
        const char* command;
        double ra, dec;
    } cases[] = {
        {{"12", "30", "36", "45", "30", "0"}, "goto(ra=12.51,dec=45.5)", 12.51, 45.5},
        // Typed without Enter: used unnormalised; a non-integer counts as 0.
        {{"1", "0", "36.5", "-30", "0", "0"}, "goto(ra=1,dec=-30)", 1, -30},
        {{"x", "", "0", "10", "-30", "0"}, "goto(ra=0,dec=9.5)", 0, 9.5},
    };
    forms::edit* edits[] = {&control->ra_hours_edit,    &control->ra_minutes_edit,  &control->ra_seconds_edit,
                            &control->dec_degrees_edit, &control->dec_minutes_edit, &control->dec_seconds_edit};
    for (const goto_case& c : cases) {
        SCOPED_TRACE(c.command);
        for (int i = 0; i < 6; ++i) edits[i]->set_text(c.parts[i]);
        forget_sent();
        // The refresh button is the one that sends the goto.
        control->refresh_button.on_click();
        EXPECT_EQ(sent(), std::vector<std::string>{c.command});
        // Kept as the scope's position until the next read.
        EXPECT_DOUBLE_EQ(program->scope_object->ra, c.ra);
        EXPECT_DOUBLE_EQ(program->scope_object->dec, c.dec);
    }
}

TEST_F(slew_panel, enter_in_the_goto_edits_carries_fractions_down_and_keeps_the_limits) {
    control->ra_hours_edit.set_text("12.5");
    // Hours of 12.5 carry the half down as 30 minutes, and the seconds become 0.
    control->ra_hours_edit.on_key_enter();
    EXPECT_EQ(control->ra_hours_edit.text(), "12");
    EXPECT_EQ(control->ra_minutes_edit.text(), "30");
    EXPECT_EQ(control->ra_seconds_edit.text(), "0");
    control->ra_hours_edit.set_text("24");
    // Enter in any edit of the group normalises all three, and the 24 at the hour limit becomes
    // 23.
    control->ra_seconds_edit.on_key_enter();
    EXPECT_EQ(control->ra_hours_edit.text(), "23");
    control->dec_degrees_edit.set_text("95");
    control->dec_minutes_edit.set_text("10.25");
    // Degrees of 95 are held to 89. Minutes of 10.25 keep 10 and pass 0.25 × 60 = 15 down to the
    // seconds.
    control->dec_minutes_edit.on_key_enter();
    EXPECT_EQ(control->dec_degrees_edit.text(), "89");
    EXPECT_EQ(control->dec_minutes_edit.text(), "10");
    EXPECT_EQ(control->dec_seconds_edit.text(), "15");
}

TEST(part_normalisation, units_are_limited_and_fractions_carried_down) {
    struct normal_case {
        angle_parts in;
        double limit;
        angle_parts out;
    } cases[] = {
        {{12.5, 7, 7}, 24, {12, 30, 0}},
        {{24, 0, 0}, 24, {23, 0, 0}},
        {{-24, 0, 0}, 24, {-23, 0, 0}},
        {{400, 0, 0}, 360, {359, 0, 0}},
        {{-1.5, 0, 0}, 90, {-1, -30, 0}},
        {{10, 1.5, 99}, 90, {10, 1, 30}},
        {{10, 1, 36.5}, 90, {10, 1, 36.5}},
    };
    for (const normal_case& c : cases) {
        const angle_parts p = normalise_parts(c.in, c.limit);
        EXPECT_DOUBLE_EQ(p.units, c.out.units) << c.in.units;
        // The carried parts are worked out in floating point, so they are compared within 1e-9.
        EXPECT_NEAR(p.minutes, c.out.minutes, 1e-9) << c.in.units;
        EXPECT_NEAR(p.seconds, c.out.seconds, 1e-9) << c.in.units;
    }
}

TEST_F(slew_panel, the_move_angle_follows_its_edits_and_spins) {
    control->change_degree_method();
    control->move_degrees_edit.set_text("400");
    control->move_degrees_edit.on_key_enter();
    // Degrees of 400 in the move angle are held to 359, like the goto edits.
    EXPECT_DOUBLE_EQ(control->move_degrees, 359);
    EXPECT_EQ(control->move_degrees_edit.text(), "359");
    // Text that does not parse keeps the stored value.
    control->move_minutes_edit.set_text("abc");
    control->move_minutes_edit.on_key_enter();
    EXPECT_EQ(control->move_minutes_edit.text(), "0");
    // After an arrow the stored angle is the one the edits show.
    control->move_seconds_up_down.press(forms::arrow::up);
    EXPECT_EQ(control->move_seconds_edit.text(), "2");
    EXPECT_DOUBLE_EQ(control->move_seconds, 2);
    // From 359 the up arrow wraps to 0.
    control->move_degrees_up_down.press(forms::arrow::up);
    EXPECT_EQ(control->move_degrees_edit.text(), "0"); // wraps
    EXPECT_DOUBLE_EQ(control->move_degrees, 0);
}

// The track holds half the percentage in whole steps. Typing 150 is held to 80, which is track 40.
// Typing 33 gives track 16, and the percentage then reads back from the track as 32.
TEST_F(slew_panel, the_window_percentage_lives_on_the_track) {
    control->degrees_edit.set_text("150");
    control->degrees_editKeyPress();
    EXPECT_DOUBLE_EQ(control->window_percent, 80);
    EXPECT_EQ(control->window_track.position(), 40);
    control->degrees_edit.set_text("33");
    control->degrees_editKeyPress();
    EXPECT_EQ(control->window_track.position(), 16);
    EXPECT_DOUBLE_EQ(control->window_percent, 32);
    EXPECT_EQ(control->degrees_edit.text(), "32");

    // A stored 75 reaches track 37 and so shows 74. A stored move_seconds of 1.5 is kept as 1.5
    // while the edit shows only "1".
    start("[control]\nwindow_percent=75\nmove_method=1\nmove_seconds=1.5\n");
    EXPECT_EQ(control->window_track.position(), 37);
    EXPECT_DOUBLE_EQ(control->window_percent, 74);
    EXPECT_EQ(control->degrees_edit.text(), "74");
    EXPECT_TRUE(control->degree_move_button.down());
    EXPECT_DOUBLE_EQ(control->move_seconds, 1.5);
    EXPECT_EQ(control->move_seconds_edit.text(), "1");
}

TEST_F(slew_panel, labels_swap_only_unlocked_and_lock_is_back_after_a_restart) {
    // The labels start locked, so this click changes nothing.
    control->north_labelClick();
    EXPECT_EQ(control->north_label.caption(), "N");
    control->locked_check.set_checked(false);
    // Clicking either label of the pair swaps both of them.
    control->south_labelClick();
    EXPECT_EQ(control->north_label.caption(), "S");
    EXPECT_EQ(control->south_label.caption(), "N");
    control->west_labelClick();
    EXPECT_EQ(control->east_label.caption(), "W");
    control->east_labelClick(); // shows W: puts the pair back
    EXPECT_EQ(control->east_label.caption(), "E");
    EXPECT_FALSE(control->swap_east_west);
    // The pair is swapped once more so that the saved state holds a swap of each pair.
    control->west_labelClick();
    restart();
    // The lock is on again after the restart, although it was off when the program closed.
    EXPECT_TRUE(control->locked_check.checked());
    EXPECT_EQ(control->north_label.caption(), "S");
    EXPECT_EQ(control->west_label.caption(), "E");
    EXPECT_TRUE(control->swap_north_south);
}

TEST_F(slew_panel, a_failing_stop_shows_its_message) {
    // With the network check on, the stop is refused and the failure message is shown.
    program->network->enable_network_check.set_checked(true); // nothing passes the gate now
    control->stop_scope();
    ASSERT_FALSE(program->kit().notifications().messages().empty());
    EXPECT_EQ(program->kit().notifications().messages().back(),
              "ORB failed to stop the scope, it could be that there is a error or the network connection has failed");
}

// change_panel switches the focus and tracking panels with the slew
// panel: on as far as the capabilities get_info handed them and local
// control allow, off after a disconnect; the focus speeds are rebuilt.
TEST_F(slew_panel, connect_hands_the_capabilities_over_and_switches_the_focus_and_tracking_panels) {
    // Five speeds starting at 3 should give captions 3 through 7 once connect turns the panels on.
    start("[focus]\nfocus_speeds=5\nstart_focus_speed=3\n");
    Tscope_focus& focus = *program->focus;
    Tscope_tracking& tracking = *program->tracking;
    const auto focus_on = [&] { return focus.focus_plus_button.enabled() && focus.speed_box.enabled(); };
    const auto tracking_on = [&] {
        return tracking.change_tracking_group.enabled() && tracking.preset_defaults_group.enabled();
    };
    EXPECT_FALSE(focus.can_focus || tracking.can_track);

    // Connecting runs get_info, which hands can_focus and can_track to the two panels.
    control->connect_to_scope_click();
    EXPECT_TRUE(focus.can_focus && tracking.can_track);
    EXPECT_TRUE(focus_on());
    EXPECT_TRUE(tracking_on());
    ASSERT_EQ(focus.speed_buttons().size(), 5u);
    EXPECT_EQ(focus.speed_buttons()[0]->caption(), "3");
    EXPECT_EQ(focus.speed_buttons()[4]->caption(), "7");

    // Each panel turns on only when its own capability is set and local control is on; with local
    // control off, both stay off.
    struct switch_case {
        bool can_focus, can_track, local, focus_on, tracking_on;
    } cases[] = {
        {true, true, true, true, true},    {false, true, true, false, true},
        {true, false, true, true, false},  {true, true, false, false, false},
    };
    for (const switch_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.can_focus) + std::to_string(c.can_track) + std::to_string(c.local));
        focus.can_focus = c.can_focus;
        tracking.can_track = c.can_track;
        program->core->gate.set_local_control(c.local);
        control->change_panel(true);
        EXPECT_EQ(focus_on(), c.focus_on);
        EXPECT_EQ(tracking_on(), c.tracking_on);
        control->change_panel(false);
        EXPECT_FALSE(focus_on() || tracking_on());
    }
    program->core->gate.set_local_control(true);
    focus.can_focus = tracking.can_track = true;
    control->change_panel(true);
    // A disconnect turns both panels off.
    control->disconnect_from_scope_click();
    EXPECT_FALSE(focus_on() || tracking_on());

    // What the scope reported is kept for the next run.
    restart();
    // can_focus was saved at shut-down, so the next run starts with it.
    EXPECT_TRUE(program->focus->can_focus);
}

TEST(panel_peers, a_call_before_the_program_wired_them_raises) {
    // A default panel_peers has not been wired, so asking it for a peer throws std::logic_error.
    panel_peers peers;
    EXPECT_THROW(peers.processor(), std::logic_error);
    EXPECT_THROW(peers.search(), std::logic_error);
}

} // namespace
