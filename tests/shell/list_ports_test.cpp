// orb_server --list-ports: the serial devices present, by-id names first
// with what they point to, whether this user may open each, and the COM
// keys of server.ini that name them. On a device tree of the test's own.
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/serial_device_list.h"
#include "scope_link/serial_port_names.h"
#include "settings/settings_file.h"
#include "shell/serial_port_report.h"
#include "tests/fixtures/server_process.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/fixtures/without_permission_override.h"

namespace {

namespace fs = std::filesystem;

TEST(list_ports, by_id_names_first_then_the_devices_with_who_may_open_them_and_their_com_keys) {
    temp_dir root;
    // Fake dev and sys trees under a temporary root let list_serial_devices run on a known set of
    // entries without real hardware.
    const std::string dev = root.file("dev/"), sys = root.file("sys/");
    const std::string by_id = dev + "serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0";
    fs::create_directories(dev + "serial/by-id");
    for (const char* name : {"ttyUSB0", "ttyS0", "ttyS1", "ttyS10", "ttyACM0", "tty5", "ttyUSB", "console"})
        root.write(std::string("dev/") + name, "");
    fs::create_symlink("../../ttyUSB0", by_id);
    // A dangling link is still listed, with the error from resolving its target in place of the
    // permission line.
    fs::create_symlink("../../ttyUSB9", dev + "serial/by-id/usb-gone-if00-port0"); // unplugged
    // With no permission bits ttyACM0 cannot be opened, which yields the Permission denied line
    // with the dialout advice.
    fs::permissions(dev + "ttyACM0", fs::perms::none);
    // ttyS1 is a built-in port with no chip behind it.
    for (const auto& [name, type] : {std::pair{"ttyS0", "4"}, {"ttyS1", "0"}, {"ttyS10", "4"}}) {
        fs::create_directories(sys + name);
        root.write(std::string("sys/") + name + "/type", std::string(type) + "\n");
    }
    // COM1 names the by-id link, so the report shows COM1 both on the link and on ttyUSB0 it
    // resolves to; COM3 names ttyACM0 directly.
    root.write("server.ini", "[serial_devices]\nCOM1=" + by_id + "\nCOM3=" + dev + "ttyACM0\n");
    serial_port_map keys;
    keys.load(ini_file(root.file("server.ini")));

    std::string report;
    {
        const without_permission_override as_a_user;
        // The last argument is the error number from reading server.ini; zero means it was read,
        // so the COM key lines and the footer naming the file are shown.
        report = serial_port_report(list_serial_devices(dev, sys), keys, root.file("server.ini"), 0);
    }
    const std::string may = "\n    this user may open it";
    // The by-id names come first, then the devices in name order (ttyACM0, ttyS0, ttyS10,
    // ttyUSB0), then the footer with the by-id advice.
    EXPECT_EQ(report, by_id + " -> " + dev + "ttyUSB0" + may + "; COM1 of server.ini\n" +
                          dev + "serial/by-id/usb-gone-if00-port0\n    No such file or directory\n" +
                          dev + "ttyACM0\n    Permission denied for this user: join the group dialout "
                                "(sudo adduser $USER dialout, then log in again); COM3 of server.ini\n" +
                          dev + "ttyS0" + may + "\n" + dev + "ttyS10" + may + "\n" +
                          dev + "ttyUSB0" + may + "; COM1 of server.ini\n" +
                          "COM keys from " + root.file("server.ini") + " (section serial_devices)\n"
                          "Point COM1 at a name under /dev/serial/by-id/: it stays the same when the adapter is "
                          "replugged\n");

    // ENOENT with no devices makes the report say that none are present and that, with no settings
    // file yet, COM1 to COM8 map to the ttyS devices.
    const std::string none = serial_port_report({}, serial_port_map(), root.file("nothing/server.ini"), ENOENT);
    EXPECT_TRUE(none.starts_with("No serial device is present")) << none;
    EXPECT_NE(none.find("No " + root.file("nothing/server.ini") + " yet: COM1 ... COM8 are /dev/ttyS0"),
              std::string::npos);
    // The service's folder, read by a user outside its group.
    const std::string unread = serial_port_report({}, serial_port_map(), "/var/lib/orb-server/server.ini", EACCES);
    EXPECT_NE(unread.find("The COM keys are not shown: /var/lib/orb-server/server.ini cannot be read (Permission "
                          "denied); the service's keys need sudo"),
              std::string::npos)
        << unread;
}

TEST(list_ports, the_program_lists_them_and_exits_0_without_touching_its_folder) {
    temp_dir dir;
    // The listing must not create server.ini in the chosen folder; it only reports that the file
    // is not there yet.
    server_process listing(ORB_SERVER_PATH, {"--list-ports", "--dir", dir.path()});
    EXPECT_EQ(listing.wait_exit(), 0);
    listing.take_what_is_there();
    EXPECT_NE(listing.output().find("No " + dir.file("server.ini") + " yet"), std::string::npos) << listing.output();
    EXPECT_TRUE(dir.names().empty());
}

} // namespace
