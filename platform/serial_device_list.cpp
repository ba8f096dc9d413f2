#include "platform/serial_device_list.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Built-in ports (ttyS), USB adapters (ttyUSB), USB boards and modems
// (ttyACM), a Raspberry Pi's own port (ttyAMA), Bluetooth serial (rfcomm).
constexpr const char* device_prefixes[] = {"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "rfcomm"};

bool is_serial_name(const std::string& name) {
    for (const std::string prefix : device_prefixes)
        if (name.size() > prefix.size() && name.starts_with(prefix) &&
            std::all_of(name.begin() + long(prefix.size()), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    return false;
}

// The kernel makes ttyS0 ... ttyS31 whether or not a chip is there; a port
// without one has the type 0.
bool is_empty_builtin_port(const std::string& name, const std::string& tty_classes) {
    if (!name.starts_with("ttyS")) return false;
    std::ifstream type(tty_classes + name + "/type");
    int number = -1;
    return type >> number && number == 0;
}

int access_error(const std::string& path) {
    // The effective user's rights, as an open would check them.
    return ::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Devices named in the natural order: ttyS2 before ttyS10.
bool natural_less(const std::string& a, const std::string& b) {
    const auto split = [](const std::string& name) {
        const std::size_t digits = name.find_last_not_of("0123456789") + 1;
        const std::string number = name.substr(digits);
        return std::make_tuple(name.substr(0, digits), number.size(), number);
    };
    return split(a) < split(b);
}

} // namespace

std::vector<present_serial_device> list_serial_devices(const std::string& dev, const std::string& tty_classes) {
    std::vector<present_serial_device> found;
    std::error_code error;

    std::vector<std::string> by_id;
    for (const fs::directory_entry& entry : fs::directory_iterator(dev + "serial/by-id", error))
        by_id.push_back(entry.path().string());
    std::sort(by_id.begin(), by_id.end());
    for (const std::string& path : by_id) {
        std::error_code broken;
        const fs::path target = fs::canonical(path, broken);
        found.push_back({path, broken ? std::string() : target.string(), broken ? ENOENT : access_error(path)});
    }

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dev, error)) {
        const std::string name = entry.path().filename().string();
        if (is_serial_name(name) && !is_empty_builtin_port(name, tty_classes)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), natural_less);
    for (const std::string& name : names) found.push_back({dev + name, "", access_error(dev + name)});
    return found;
}
