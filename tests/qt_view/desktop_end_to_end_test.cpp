// The scope panels on the desktop as a user meets them: the whole program
// on an LX200 (the fake one behind a pseudo-terminal and the real termios
// code), its windows shown by the Qt view on the offscreen platform, every
// action a click or a key press on a widget. Timers run on the real clock.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "shell/program.h"
#include "tests/fixtures/fake_lx200.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/qt_view/desktop_harness.h"

namespace {

using namespace std::chrono_literals;

struct desktop_end_to_end : ::testing::Test {
    std::unique_ptr<fake_lx200> scope = std::make_unique<fake_lx200>(lx200_model::lx200);
    temp_dir dir;
    steady_clock_source clock;
    std::unique_ptr<orb_program> program = [this] {
        dir.write("server.ini", "[config]\nscope_enabled=1\nscope_type=1\n"
                                "[comms]\ntimeout=300\ninterval=30\n"
                                "[serial_devices]\nCOM1=" + scope->device_path() + "\n");
        return std::make_unique<orb_program>(clock, dir.path());
    }();
    desktop_harness desktop{program->kit()};

    void SetUp() override {
        program->start();
        desktop.start();
        desktop.on_model([this] {
            for (panel_window* p : std::initializer_list<panel_window*>{
                     program->control.get(), program->focus.get(), program->tracking.get(), program->search.get()})
                p->show();
            program->core->logger.message_logging = true;
        });
    }
    void TearDown() override { desktop.stop(); }

    template <class W = QWidget>
    W* widget(const forms::control& c) { return desktop.widget<W>(c); }

    void click(const forms::control& c) {
        auto* button = widget<QAbstractButton>(c);
        ASSERT_NE(button, nullptr) << c.name();
        ASSERT_TRUE(desktop.wait_until([&] { return button->isEnabled(); })) << c.name() << " stays disabled";
        button->click();
    }

    // Every key typed into the box after its text is selected, as a user
    // replaces a number; the typing is not ended.
    void type_keys(const forms::edit& e, const char* keys) {
        auto* line = widget<QLineEdit>(e);
        ASSERT_TRUE(desktop.wait_until([&] { return line->isEnabled(); })) << e.name() << " stays disabled";
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, keys);
    }

    bool enabled(const forms::control& c) {
        QWidget* w = widget(c);
        return desktop.wait_until([&] { return w->isEnabled(); });
    }

    // The commands the scope received after the first `from`.
    std::vector<std::string> commands_after(std::size_t from) const {
        const std::vector<std::string> all = scope->commands();
        return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
    }

    bool logged(const std::string& text) {
        return desktop.on_model([&] {
            for (const std::string& line : program->network->status_log.lines())
                if (line.find(text) != std::string::npos) return true;
            return false;
        });
    }

    // Connect reads the position and asks the precision: three commands.
    void connect() {
        const std::size_t before = scope->commands().size();
        click(program->control->connect_button);
        ASSERT_TRUE(enabled(program->control->disconnect_button));
        ASSERT_TRUE(scope->wait_for_commands(before + 3, 2000ms));
    }
};

TEST_F(desktop_end_to_end, connect_turns_on_the_slew_search_focus_and_tracking_panels) {
    Tscope_control& control = *program->control;
    Tscope_focus& focus = *program->focus;
    Tscope_tracking& tracking = *program->tracking;
    Tscope_search& search = *program->search;
    const std::vector<const forms::control*> scope_controls = {
        &control.north_button,          &control.goto_button,           &search.out_button,
        &search.timeout_edit,           &focus.focus_plus_button,       &focus.first_speed_button,
        &focus.timeout_duration_edit,   &tracking.increase_tracking_button, &tracking.lunar_tracking_button};
    for (const forms::control* c : scope_controls) EXPECT_FALSE(widget(*c)->isEnabled()) << c->name();

    connect();
    for (const forms::control* c : scope_controls) EXPECT_TRUE(enabled(*c)) << c->name();
    // The LX200 reports two focus speeds: the buttons "1" and "2".
    EXPECT_EQ(desktop.on_model([&] { return focus.speed_buttons().size(); }), 2u);
    EXPECT_EQ(widget<QToolButton>(*desktop.on_model([&] { return focus.speed_buttons()[1]; }))->text(), "2");

    // Disconnect: all off again, and can_focus is kept for the next run.
    click(control.disconnect_button);
    ASSERT_TRUE(desktop.wait_until([&] { return !widget(focus.focus_plus_button)->isEnabled(); }));
    for (const forms::control* c : scope_controls) EXPECT_FALSE(widget(*c)->isEnabled()) << c->name();
    desktop.stop();
    ASSERT_TRUE(program->request_close());
    EXPECT_NE(dir.read("server.ini").find("[focus]\ncan_focus=1\n"), std::string::npos);
}

TEST_F(desktop_end_to_end, focus_plus_runs_the_focuser_at_the_chosen_speed_until_the_timed_stop) {
    connect();
    Tscope_focus& focus = *program->focus;
    click(*desktop.on_model([&] { return focus.speed_buttons()[1]; }));
    ASSERT_TRUE(desktop.wait_until([&] { return desktop.on_model([&] { return focus.focus_speed; }) == 2; }));

    const std::size_t before = scope->commands().size();
    const auto pressed = std::chrono::steady_clock::now();
    click(focus.focus_plus_button);
    // Speed 2 of 2 is fast; the stop comes after the run time of 500 ms.
    ASSERT_TRUE(scope->wait_for_commands(before + 3, 3000ms));
    const auto stopped = std::chrono::steady_clock::now();
    EXPECT_EQ(commands_after(before), (std::vector<std::string>{"FF", "F+", "FQ"}));
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(stopped - pressed).count(), 450);
    EXPECT_FALSE(desktop.on_model([&] { return focus.focus_timer.enabled(); }));
}

TEST_F(desktop_end_to_end, each_tracking_button_sends_its_command_and_the_rate_follows) {
    connect();
    Tscope_tracking& tracking = *program->tracking;
    auto* rate = widget<QLineEdit>(tracking.tracking_edit);
    EXPECT_EQ(rate->text(), "60");
    const struct {
        const forms::control& button;
        const char* command;
        const char* shown;
    } steps[] = {
        {tracking.increase_tracking_button, "T+", "60.1"},
        {tracking.increase_tracking_button, "T+", "60.2"},
        {tracking.decrease_tracking_button, "T-", "60.1"},
        {tracking.lunar_tracking_button, "TL", "57.9"},
        {tracking.decrease_tracking_button, "T-", "57.8"},
        {tracking.default_tracking_button, "TQ", "60"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        const std::size_t before = scope->commands().size();
        click(step.button);
        ASSERT_TRUE(scope->wait_for_commands(before + 1, 2000ms));
        EXPECT_EQ(commands_after(before), std::vector<std::string>{step.command});
        EXPECT_TRUE(desktop.wait_until([&] { return rate->text() == step.shown; })) << rate->text().toStdString();
    }
}

// The poll timeout has a floor of 2000 ms. Typed key by key, 500 stays 500
// while it is typed (never 200000) and becomes 2000 when the typing ends.
TEST_F(desktop_end_to_end, a_number_typed_key_by_key_is_corrected_only_when_the_typing_ends) {
    connect();
    Tscope_search& search = *program->search;
    auto* box = widget<QLineEdit>(search.timeout_edit);
    const struct {
        const char* keys;
        const char* left;
        int interval;
    } cases[] = {{"500", "2000", 2000}, {"3000", "3000", 3000}, {"7", "2000", 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        type_keys(search.timeout_edit, c.keys);
        // Once the model has taken every key, box and model hold what was typed.
        desktop.on_model([] {});
        EXPECT_TRUE(desktop.wait_until([&] {
            return desktop.on_model([&] { return search.timeout_edit.text(); }) == c.keys;
        }));
        EXPECT_EQ(box->text(), c.keys);
        // Enter ends the typing.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(desktop.wait_until([&] { return box->text() == c.left; })) << box->text().toStdString();
        EXPECT_EQ(desktop.on_model([&] { return search.timeout_interval; }), c.interval);
    }
    // So does a click into another box.
    type_keys(search.timeout_edit, "900");
    QTest::mouseClick(widget<QLineEdit>(search.width_edit), Qt::LeftButton);
    EXPECT_TRUE(desktop.wait_until([&] { return box->text() == "2000"; })) << box->text().toStdString();
}

TEST_F(desktop_end_to_end, disconnect_during_a_focus_run_stops_the_focuser_before_the_link_closes) {
    connect();
    Tscope_focus& focus = *program->focus;
    type_keys(focus.timeout_duration_edit, "1500");
    QTest::keyClick(widget<QLineEdit>(focus.timeout_duration_edit), Qt::Key_Return);
    ASSERT_TRUE(desktop.wait_until([&] { return desktop.on_model([&] { return focus.timeout; }) == 1500; }));

    const std::size_t before = scope->commands().size();
    click(focus.focus_plus_button);
    ASSERT_TRUE(scope->wait_for_commands(before + 2, 2000ms));
    click(program->control->disconnect_button);
    ASSERT_TRUE(scope->wait_for_commands(before + 3, 2000ms));
    EXPECT_EQ(commands_after(before), (std::vector<std::string>{"FS", "F+", "FQ"}));
    ASSERT_TRUE(desktop.wait_until([&] { return !widget(focus.focus_plus_button)->isEnabled(); }));
    // The run is over: no stop is tried again on the closed link.
    EXPECT_FALSE(desktop.on_model([&] { return focus.focus_timer.enabled(); }));
    EXPECT_FALSE(logged("Unable to stop focus"));
}

} // namespace
