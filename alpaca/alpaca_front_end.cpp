/*
 * Holds the Alpaca keys read from the settings file, the scope adapter over the core, and the room
 * that serves HTTP and discovery. The front end registers itself with the core on construction,
 * and it is removed before the room stops on destruction. Each start restarts the room from the
 * start-up option if one was given, otherwise from the keys.
 */
#include "alpaca/alpaca_front_end.h"

#include "settings/settings_file.h"

namespace {

alpaca_settings read_settings(const ini_file& file) {
    alpaca_settings read;
    read.load(file);
    return read;
}

} // namespace

alpaca_front_end::alpaca_front_end(front_ends& core, const ini_file& file, alpaca_panels& panels,
                                   link_ports& ports)
    : settings(read_settings(file)),
      core_(core),
      scope_(core.scope, core.gate, panels, core.loop(), core.loop().clock(), milliseconds(core.lx200.position_age)),
      room_(core.loop(), settings, scope_, core.logger, ports) {
    // Registration comes last, once the scope and room are built.
    core.add(*this);
}

alpaca_front_end::~alpaca_front_end() {
    core_.remove(*this);
    room_.stop();
}

void alpaca_front_end::save(ini_file& file) const { settings.save(file); }

void alpaca_front_end::serve_on(const std::string& address, int port) { option_ = {address, port}; }

void alpaca_front_end::start_serving() {
    // Stopping first lets a restart pick up changed keys. With neither the option nor enabled
    // keys, the room stays stopped.
    room_.stop();
    if (option_) room_.start(option_->first, option_->second);
    else if (settings.enabled) room_.start(settings.address, settings.port);
}

void alpaca_front_end::stop_serving() { room_.stop(); }

std::optional<int> alpaca_front_end::port() const {
    const std::vector<int> ports = room_.ports();
    if (ports.empty()) return std::nullopt;
    // The first port the server reports.
    return ports.front();
}
