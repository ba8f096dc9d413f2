// The site an Alpaca client sets reaches the location panel as a user
// typing it would: the boxes show it, the field follows, and it is saved;
// the focus panel's timed stop is stretched and cancelled.
#include <gtest/gtest.h>

#include <memory>

#include "shell/alpaca_panel_port.h"
#include "shell/program.h"
#include "tests/fixtures/temp_dir.h"

TEST(alpaca_panel_port, a_site_set_is_typed_into_the_location_panel_and_saved) {
    manual_clock clock;
    temp_dir dir;
    dir.write("server.ini", "[config]\nscope_enabled=0\n");
    auto program = std::make_unique<orb_program>(clock, dir.path());
    alpaca_panel_port port(*program);

    port.type_latitude(10.125);
    EXPECT_EQ(program->observer->latitude, 10.125);
    EXPECT_EQ(program->observer->latitude_degrees_edit.text(), "10");
    EXPECT_EQ(program->observer->latitude_minutes_edit.text(), "7");
    EXPECT_EQ(program->observer->latitude_seconds_edit.text(), "30");
    port.type_longitude_west(-70.25);
    EXPECT_EQ(port.longitude_west(), -70.25);
    EXPECT_EQ(program->observer->longitude_degrees_edit.text(), "-70");

    program->focus->focus_timer.start();
    EXPECT_TRUE(port.focus_running());
    port.stretch_focus_stop(8000);
    EXPECT_EQ(program->focus->focus_timer.interval(), 8000);
    port.cancel_focus_stop();
    EXPECT_FALSE(port.focus_running());

    ASSERT_TRUE(program->request_close());
    program.reset();
    const std::string saved = dir.read("server.ini");
    EXPECT_NE(saved.find("latitude=10.125"), std::string::npos) << saved;
    EXPECT_NE(saved.find("longitude=-70.25"), std::string::npos) << saved;
}
