/*
 * Checks the Alpaca settings against an INI file. An empty file loads disabled, on ports 11111 and
 * 32227, with two different generated ids that come back unchanged after save and reload. Bad
 * values fall back to their defaults, while ids are kept as written.
 */
#include <gtest/gtest.h>

#include "alpaca/alpaca_settings.h"
#include "settings/settings_file.h"
#include "tests/fixtures/temp_dir.h"

TEST(alpaca_settings, off_in_a_fresh_file_with_unique_ids_made_once_and_bad_values_refused) {
    temp_dir dir;
    ini_file file(dir.path() + "server.ini");
    alpaca_settings fresh;
    fresh.load(file);
    EXPECT_FALSE(fresh.enabled);
    EXPECT_EQ(fresh.port, 11111);
    EXPECT_EQ(fresh.discovery_port, 32227);
    EXPECT_EQ(fresh.telescope_id.size(), 36u);
    // Index 14 is the first character of the third group in the 8-4-4-4-12 layout of 36
    // characters, which is where the version digit sits.
    EXPECT_EQ(fresh.telescope_id[14], '4') << "a random (version 4) UUID";
    EXPECT_NE(fresh.telescope_id, fresh.focuser_id);
    fresh.save(file);

    alpaca_settings again;
    again.load(ini_file(dir.path() + "server.ini"));
    EXPECT_EQ(again.telescope_id, fresh.telescope_id);
    EXPECT_EQ(again.focuser_id, fresh.focuser_id);

    // Port 70000 is above 65535 and discovery port -1 is negative, so both revert to their
    // defaults. The slew rate, the unparsable guide rate and the elevation revert as well.
    dir.write("server.ini", "[alpaca]\nenabled=1\nport=70000\ndiscovery_port=-1\nslew_rate=-2\nguide_rate=x\n"
                            "site_elevation=20000\ntelescope_id=kept\nfocuser_id=kept too\n"
                            "[guiding]\nguide_rate=0.25\n");
    alpaca_settings odd;
    odd.load(ini_file(dir.path() + "server.ini"));
    EXPECT_TRUE(odd.enabled);
    EXPECT_EQ(odd.port, 11111);
    EXPECT_EQ(odd.discovery_port, 32227);
    EXPECT_EQ(odd.slew_rate, alpaca_settings{}.slew_rate);
    // 0.25 times 15.041 divided by 3600 is about 0.001045 degrees per second. The fresh file's
    // default of 0.5 gives about 0.00209.
    EXPECT_NEAR(odd.guide_rate, 0.25 * 15.041 / 3600, 1e-9) << "the section guiding's rate, not a key of alpaca";
    EXPECT_NEAR(fresh.guide_rate, 0.00209, 0.00001) << "half the sidereal rate in degrees per second";
    EXPECT_EQ(odd.site_elevation, 0);
    EXPECT_EQ(odd.telescope_id, "kept");
}
