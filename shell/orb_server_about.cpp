/*
 * Builds the About panel, a fixed-size panel_window. Its constructor places two pictures, four
 * bold monospace lines that include the build's version, and five credit lines, then loads the
 * panel's settings. Both groups of lines are laid out by walking a small table and stepping a
 * running top coordinate.
 */
#include "shell/orb_server_about.h"

#include "orb_build_info.h"

// orb_version from the build info, returned as a std::string so it can be joined into the version
// line.
std::string program_version() { return orb_version; }

Tscope_about::Tscope_about(forms::toolkit& kit, panel_host& host)
    : panel_window(kit, host,
                   {.form_name = "scope_about",
                    .caption = "ORB Server About",
                    .section = "about",
                    .client_width = 335,
                    .client_height = 157}) {
    about_panel.set_fills_parent(true);
    about_icon.set_picture("ORB_ICON");
    about_icon.set_bounds({8, 8, 32, 32});
    arms_image.set_picture("ORB_ARMS");
    arms_image.set_bounds({295, 8, 32, 32});

    const forms::font heading{.name = "Monospace", .size = 9, .bold = true};
    struct line {
        forms::label& label;
        std::string text;
    };
    const line lines[] = {
        {name_label, "ORB Telescope Server"},
        {version_label, "Version " + program_version() + " for Linux"},
        {author_label, "By the ORB server developers"},
        {rights_label, "Free software, without warranty"},
    };
    int top = 8;
    for (const line& l : lines) {
        l.label.set_caption(l.text);
        l.label.set_font(heading);
        l.label.set_bounds({48, top, 240, 14});
        top += 16;
    }

    // The two headings in grey text, each above the name it credits.
    struct credit {
        forms::label& label;
        const char* text;
        int left;
    };
    const credit credits[] = {
        {message_label_1, "Design and programming by", 48},
        {designer_label, "the ORB server developers", 64},
        {message_label_2, "Specifications and Research by", 48},
        {researcher_label, "the ORB server project", 64},
        {web_label, "Serves Meade LX200 and AutoStar scopes on TCP port 8383", 8},
    };
    // Credits start at 78 and step 15 (tops 78, 93, 108, 123, 138), which ends at 151, inside the
    // 157-pixel client height. Each width runs to x=320, so a line indented to 64 is 256 wide.
    top = 78;
    for (const credit& c : credits) {
        c.label.set_caption(c.text);
        c.label.set_bounds({c.left, top, 320 - c.left, 13});
        top += 15;
    }
    // Only the two headings turn grey; the names under them keep the default colour.
    for (forms::label* heading : {&message_label_1, &message_label_2})
        heading->set_font_colour(forms::colours::grey);
    load_settings();
}
