/*
 * Maps each command from a planetarium program onto scope_state, control_gate and server_panels
 * operations and formats Meade-style answers. answer() tests the command text in a fixed order, so
 * earlier checks shadow later ones. Every command that reaches the scope first calls
 * take_control(), which connects the scope if it is not connected and claims the gate for that
 * client. Angles go out through degree_text and hours_text, rounded to the last digit shown.
 * Target and site setters parse, range-check and answer "1" or "0".
 */
#include "command_server/lx200_protocol.h"

#include <cmath>
#include <cstdio>

#include "command_server/lx200_framing.h"
#include "command_server/scope_state.h"
#include "command_server/server_panels.h"
#include "platform/local_time.h"
#include "scope_link/orb_server_object.h"
#include "text/integer_text.h"
#include "text/number_text.h"
#include "text/trim.h"

namespace {

// A real LX200 answers ":SC" with "1", then this, blank-padded, then "#";
// SkySafari waits for the second part.
constexpr const char* date_accepted = "1Updating Planetary Data#                              #";

// The sync answer used when the scope's own reply is not a usable "#"-ended text.
constexpr const char* synced = " Coordinates     matched.        #";

// The texts a Meade sends, from angles held as numbers. Rounded to the
// last digit shown, not truncated: a position read as 46:12 and held as
// 15.77 must not come back as 46:11. Whole units first, so that minutes
// and seconds never read "60".
std::string degree_text(double value, bool with_sign, bool with_seconds) {
    // Rounding the whole angle in its smallest unit carries over: 15.77 degrees without seconds is
    // 946.2 minutes, which rounds to 946 and gives units 15, minutes 46; 10.9999 gives 659.994,
    // which rounds to 660 and gives 11 and 00, never 10 and 60.
    const long long parts = std::llround(std::fabs(value) * (with_seconds ? 3600 : 60));
    const long long units = with_seconds ? parts / 3600 : parts / 60;
    const int minutes = int(with_seconds ? parts / 60 % 60 : parts % 60);
    char text[48];
    // Signed angles (declination, altitude, latitude) get two-digit units; unsigned ones (azimuth,
    // longitude) get three.
    int length = with_sign ? std::snprintf(text, sizeof text, "%c%02lld%c%02d", value < 0 ? '-' : '+', units,
                                           degree_sign, minutes)
                           : std::snprintf(text, sizeof text, "%03lld%c%02d", units, degree_sign, minutes);
    // The seconds are written after the text snprintf has already produced: 15.77 with seconds is
    // 56772 parts, giving "+15", the degree sign, "46:12#".
    if (with_seconds) std::snprintf(text + length, sizeof text - std::size_t(length), ":%02d", int(parts % 60));
    return std::string(text) + "#";
}

// Right ascension as "HH:MM:SS#" or "HH:MM.T#", within one day.
std::string hours_text(double hours, bool with_seconds) {
    char text[32];
    if (with_seconds) {
        // The modulo wraps a full day back to zero: 23.99999 hours rounds to 86400 seconds and
        // answers "00:00:00#".
        const long long seconds = std::llround(hours * 3600) % 86400;
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld#", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        // There are 600 tenths of a minute in an hour and 14400 in a day; 12.5 hours is 7500
        // tenths, giving "12:30.0#".
        const long long tenths = std::llround(hours * 600) % 14400;
        std::snprintf(text, sizeof text, "%02lld:%02lld.%lld#", tenths / 600, tenths / 10 % 60, tenths % 10);
    }
    return text;
}

// An angle brought into 0 up to 360.
double full_circle(double degrees) {
    // fmod keeps the sign of its input, so -10 stays -10 and is then lifted to 350.
    double turned = std::fmod(degrees, 360.0);
    if (turned < 0) turned += 360;
    return turned;
}

// Three fields of two digits each with the separator between them, as
// "21:30:00" or "12/11/26".
bool three_fields(std::string_view text, char separator, int (&fields)[3]) {
    // The text must be exactly eight characters with separators at 2 and 5; fields are read at
    // offsets 0, 3 and 6, and any field read_integer rejects fails the whole text.
    if (text.size() != 8 || text[2] != separator || text[5] != separator) return false;
    for (int i = 0; i < 3; ++i) {
        const std::optional<std::int32_t> read = read_integer(text.substr(std::size_t(i) * 3, 2), {.sign = false});
        if (!read) return false;
        fields[i] = *read;
    }
    return true;
}

// "HH:MM:SS", checked as a time of day.
bool read_clock_time(std::string_view text) {
    int f[3];
    // E.g. "24:00:00" is rejected by the hour check.
    return three_fields(text, ':', f) && f[0] < 24 && f[1] < 60 && f[2] < 60;
}

// "MM/DD/YY", checked as a date.
bool read_date(std::string_view text) {
    int f[3];
    // Only the month (1 to 12) and the day (1 to 31) are checked; the day is not compared with the
    // month, and any two-digit year passes.
    return three_fields(text, '/', f) && f[0] >= 1 && f[0] <= 12 && f[1] >= 1 && f[1] <= 31;
}

// A whole angle's numbers as the texts may give them.
bool in_range(const angle_record& record, int max_units) {
    // Units may be negative, since only their size is limited; minutes and seconds must each lie
    // from 0 up to 59.
    return std::abs(record.units) <= max_units && record.minutes >= 0 && record.minutes < 60 &&
           record.seconds >= 0 && record.seconds < 60;
}

} // namespace

// high_precision_ is copied from the settings once; after that only the "U" command changes it.
lx200_protocol::lx200_protocol(scope_state& scope, control_gate& gate, server_panels& panels,
                               const lx200_settings& settings)
    : scope_(scope), gate_(gate), panels_(panels), settings_(settings), high_precision_(settings.high_precision) {}

std::optional<std::string> lx200_protocol::answer(std::string_view command, lx200_client& client) {
    // The ACK command is the one-byte string the framer emits. The order matters: e.g. "GR" must
    // be matched here before the catch-all two-letter G branch below.
    if (command == std::string_view(&lx200_framer::ack, 1)) return mount_mode();
    if (command == "GR" || command == "GD" || command == "GA" || command == "GZ") return position(command, client);
    if (command == "U") {
        // The toggle answers nothing and affects every connection, since the flag belongs to the
        // protocol.
        high_precision_ = !high_precision_;
        return std::nullopt;
    }
    if (command.starts_with("Sr") || command.starts_with("Sd")) return set_target(command);
    if (command == "MS") return slew(client);
    if (command == "CM") return sync(client);
    if (command == "D") return distance_bars(client);
    // move_command() has already acted when it returns true; these commands have no answer.
    if (move_command(command, client)) return std::nullopt;
    if (command == "GVP") return panels_.model_text() + "#";
    if (command == "GVN") return version + "#";
    // Any other two-letter G command goes to site(), which gives nothing for ones it does not
    // know.
    if (command.size() == 2 && command[0] == 'G') return site(command);
    if (command.starts_with("St") || command.starts_with("Sg") || command.starts_with("SG") ||
        command.starts_with("SL") || command.starts_with("SC"))
        return set_site(command);
    return std::nullopt;
}

std::string lx200_protocol::mount_mode() const {
    // A configured mode wins; load() keeps at most its first character.
    if (!settings_.mount_mode.empty()) return settings_.mount_mode;
    // Without one, model index 1 answers "A" and every other model "P".
    return panels_.model_index() == 1 ? "A" : "P";
}

void lx200_protocol::take_control(lx200_client& client) {
    // A planetarium program has no "connect" of ours to send: its first
    // command to reach the scope connects it.
    if (!scope_.connected()) scope_.connect();
    // The claim is recorded in this connection's own control session.
    gate_.take(client.control, "LX200", client.name);
}

std::optional<std::string> lx200_protocol::position(std::string_view command, lx200_client& client) {
    take_control(client);
    // GR and GD read the equatorial frame; GA and GZ read the horizontal one.
    const bool equatorial = command == "GR" || command == "GD";
    const position_answer read = scope_.position(equatorial ? position_frame::equatorial : position_frame::horizontal,
                                                 milliseconds(settings_.position_age));
    // A Meade that cannot say answers nothing; the client asks again.
    if (!read.reply.ok()) return std::nullopt;
    // reading is used only after the reply was checked as ok.
    const tscope_object& at = read.reading->at;
    if (command == "GR") return hours_text(at.ra, high_precision_);
    if (command == "GD") return degree_text(at.dec, true, high_precision_);
    if (command == "GA") return degree_text(at.alt, true, high_precision_);
    // Azimuth goes out unsigned and brought into 0 up to 360, e.g. -10 becomes 350.
    return degree_text(full_circle(at.az), false, high_precision_);
}

std::optional<std::string> lx200_protocol::set_target(std::string_view command) {
    // Older Stellarium builds put a blank after "Sr".
    const std::string_view text = trim(command.substr(2));
    tscope_object parsed;
    if (command.starts_with("Sr")) {
        hms record;
        record.full_text = text;
        // Any failure answers "0" and leaves the target unchanged: hours above 23, negative hours,
        // or minutes or seconds outside 0 up to 59.
        if (!parse_ra(parsed, record) || !in_range(record, 23) || record.units < 0) return "0";
        scope_.set_target_ra(parsed.ra);
    } else {
        dms record;
        record.full_text = text;
        // Both the record and the parsed value are checked: "+90:30:00" passes in_range with units
        // 90, but parses to 90.5 and is refused.
        if (!parse_dec(parsed, record) || !in_range(record, 90) || std::fabs(parsed.dec) > 90) return "0";
        scope_.set_target_dec(parsed.dec);
    }
    return "1";
}

std::string lx200_protocol::slew(lx200_client& client) {
    // The target is checked before take_control(), so a slew with no target neither connects the
    // scope nor takes the gate.
    if (!scope_.has_target()) return "1No target set#";
    take_control(client);
    // Both target optionals are dereferenced only after has_target() was confirmed above.
    const scope_reply reply = scope_.go_to(*scope_.target_ra(), *scope_.target_dec());
    // "0" means the slew was accepted.
    if (reply.ok()) return "0";
    // A scope that refuses says why: "1Object Below Horizon#".
    return "1" + reply.slew_refusal() + "#";
}

std::string lx200_protocol::sync(lx200_client& client) {
    // Unlike the slew answer, sync failures carry no leading "1".
    if (!scope_.has_target()) return "No target set#";
    take_control(client);
    const scope_reply reply = scope_.sync(*scope_.target_ra(), *scope_.target_dec());
    if (!reply.ok()) return "Sync failed#";
    // The scope's own text is passed on when it is longer than one character and ends in "#";
    // otherwise the fixed text is sent.
    return reply.said.size() > 1 && reply.said.back() == '#' ? reply.said : synced;
}

std::optional<std::string> lx200_protocol::distance_bars(lx200_client& client) {
    take_control(client);
    // A failed read answers nothing; otherwise "|#" while the scope moves and "#" when it is
    // still.
    const scope_reply reply = scope_.stopped();
    if (!reply.ok()) return std::nullopt;
    return reply.object.moving ? "|#" : "#";
}

bool lx200_protocol::move_command(std::string_view command, lx200_client& client) {
    struct direction {
        char letter;
        sky_direction way;
    };
    // The second letter of "M" and "Q" commands picks the direction; the second letter of "R"
    // commands picks the speed.
    static constexpr direction directions[] = {{'n', sky_direction::north},
                                               {'s', sky_direction::south},
                                               {'e', sky_direction::east},
                                               {'w', sky_direction::west}};
    struct speed {
        char letter;
        move_speed rate;
    };
    static constexpr speed speeds[] = {
        {'G', move_speed::guide}, {'C', move_speed::center}, {'M', move_speed::move}, {'S', move_speed::slew}};
    // A bare "Q" stops all motion; "Qn" and the others stop only one direction.
    if (command == "Q") {
        take_control(client);
        scope_.stop();
        return true;
    }
    // Every remaining move command is exactly two characters, so anything else falls through to
    // answer()'s later checks.
    if (command.size() != 2) return false;
    if (command[0] == 'M' || command[0] == 'Q') {
        for (const direction& d : directions)
            if (command[1] == d.letter) {
                take_control(client);
                if (command[0] == 'M')
                    scope_.move(d.way);
                else
                    scope_.stop_moving(d.way);
                return true;
            }
    } else if (command[0] == 'R') {
        // An "R" command only sets the speed; it moves nothing.
        for (const speed& s : speeds)
            if (command[1] == s.letter) {
                take_control(client);
                scope_.set_move_speed(s.rate);
                return true;
            }
    }
    return false;
}

std::optional<std::string> lx200_protocol::site(std::string_view command) {
    // Site angles are always sent without seconds, whatever the precision flag says.
    if (command == "Gt") return degree_text(panels_.latitude(), true, false);
    if (command == "Gg") return degree_text(full_circle(panels_.longitude()), false, false);
    if (command == "GG") {
        char text[16];
        // The answer is the zone negated, as a sign and two digits: zone 2 answers "-02#".
        std::snprintf(text, sizeof text, "%+03d#", -panels_.time_zone());
        return text;
    }
    // Fixed answers that do not depend on the scope or the panels.
    if (command == "Gc") return "24#";
    if (command == "GM") return "ORB#";
    if (command == "GT") return "60.1#";
    if (command != "GL" && command != "GC") return std::nullopt;
    // The site's local time: universal time and the location panel's zone.
    const std::time_t local = universal_time() + std::time_t(panels_.time_zone()) * 3600;
    std::tm parts{};
    ::gmtime_r(&local, &parts);
    char text[64];
    if (command == "GL")
        std::snprintf(text, sizeof text, "%02d:%02d:%02d#", parts.tm_hour, parts.tm_min, parts.tm_sec);
    else
        std::snprintf(text, sizeof text, "%02d/%02d/%02d#", parts.tm_mon + 1, parts.tm_mday, parts.tm_year % 100);
    return text;
}

std::optional<std::string> lx200_protocol::set_site(std::string_view command) {
    const std::string_view text = trim(command.substr(2));
    // Time and date are only checked, never stored; a valid date gets the full multi-part
    // acceptance text.
    if (command.starts_with("SL")) return read_clock_time(text) ? "1" : "0";
    if (command.starts_with("SC")) return read_date(text) ? date_accepted : "0";
    // Each setter changes one of the three values and hands the other two back to the panel
    // unchanged.
    double latitude = panels_.latitude();
    double longitude = panels_.longitude();
    double zone = panels_.time_zone();
    tscope_object parsed;
    dms record;
    record.full_text = text;
    if (command.starts_with("St")) {
        if (!parse_dec(parsed, record) || !in_range(record, 90) || std::fabs(parsed.dec) > 90) return "0";
        latitude = parsed.dec;
    } else if (command.starts_with("Sg")) {
        // Longitude must parse to 0 up to 360, so "-10*00" is refused even though its units pass
        // in_range.
        if (!parse_dec(parsed, record) || !in_range(record, 360) || parsed.dec < 0 || parsed.dec > 360) return "0";
        longitude = parsed.dec;
    } else {
        // Hours to add to local time for universal time: the zone's opposite.
        double offset = 0;
        // E.g. ":SG-05.0#" reads as -5 and stores zone 5; magnitudes above 24 are refused.
        if (!parse_general_number(text, offset) || std::fabs(offset) > 24) return "0";
        zone = -offset;
    }
    // As "set_observer" reaches the location panel.
    return panels_.set_location(latitude, longitude, zone, local_day_count()) ? "1" : "0";
}
