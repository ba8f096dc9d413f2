/*
 * Builds the main window: tabbed pages whose buttons each stand for a numbered panel, with the
 * layout saved to and restored from server.ini. load_settings reads pages from the panel_N
 * sections, or a built-in three-page layout when num_control_panels is below 1, adding buttons
 * left to right. set_panel fills a table from module number to panel_window; button clicks, page
 * changes and the sticky popup use it to toggle, show or hide panels. write_settings writes the
 * keys load_settings reads, plus each registered panel's settings and the window placement.
 * save_settings commits them once; remember_start runs them through the edit keeper without
 * writing.
 */
#include "shell/orb_server_form.h"

#include <algorithm>

#include "forms/toolkit.h"
#include "settings/settings_file.h"

namespace {

// The main section holds the page captions, the page count, the active page and the window
// placement.
constexpr const char* main_section = "main";

// Pages count from 1, so the second page's buttons live in section "panel_2".
std::string page_section(int page) { return "panel_" + std::to_string(page); }
// button_key(3, "module") gives "button_3_module".
std::string button_key(int button, const char* what) {
    return "button_" + std::to_string(button) + "_" + what;
}

struct default_button {
    int module;
    const char* caption;
};
struct default_page {
    const char* caption;
    std::vector<default_button> buttons;
};

// Built once, on first use. Each button names a module number, and that number indexes the panel
// table.
const std::vector<default_page>& default_layout() {
    static const std::vector<default_page> layout = {
        {"Setup", {{2, "Comms"}, {4, "About"}, {5, "Config"}, {9, "Network"}, {11, "Locale"}}},
        {"Control", {{1, "Info"}, {3, "Focus"}, {7, "Search"}, {8, "Control"}, {10, "Track"}}},
        {"Objects", {{12, "Sun"}, {13, "Moon"}, {14, "Planets"}, {15, "Catalogs"}}},
    };
    return layout;
}

} // namespace

Tscope::Tscope(forms::toolkit& kit, std::string program_dir)
    : forms::form(kit, "scope"), program_dir_(std::move(program_dir)) {
    set_caption("ORB Server");
    set_help_keyword("server_panel");
    set_minimise_box(true);
    set_snaps_to_screen_edges(true);
    set_colour(forms::colours::silver);
    controller_pages.set_parent(this);
    controller_pages.set_fills_parent(true);
    controller_pages.set_multi_line(true);
    controller_pages.on_change = [this] { page_change(); };
    popup_menu.set_parent(this);
    on_show = [this] { FormShow(); };
    on_paint = [this] { check_activate(); };
    // A right click elsewhere in the window opens no menu.
    on_context_popup = [](forms::control&, forms::point, bool& handled) { handled = true; };
    // formcreate
    previous_page = nullptr;
    // load_settings builds the pages; current_page is then taken from whichever page the tab
    // control shows after loading.
    load_settings();
    current_page = controller_pages.active_page();
}

void Tscope::set_panel(int module, panel_window& panel) {
    // Indexes by module number directly, so slot 0 is never filled; numbers outside
    // 1..module_count are ignored.
    if (module >= 1 && module <= module_count) panels_[std::size_t(module)] = &panel;
}

panel_window* Tscope::panel_of(int module) const {
    // An out-of-range module, or one with no panel set, gives nullptr, and each caller here checks
    // for it.
    return module >= 1 && module <= module_count ? panels_[std::size_t(module)] : nullptr;
}

forms::tab_sheet& Tscope::add_page(const std::string& caption) {
    // Each new page starts its button row at x=0 and stays the target of add_button until the next
    // add_page.
    page_being_built_ = &controller_pages.add_page(caption);
    next_button_left_ = 0;
    return *page_being_built_;
}

void Tscope::add_button(int module, const std::string& caption, bool hidden, bool stuck) {
    // Buttons go on the page added last, so add_page must come first.
    tscope_button& button = page_being_built_->make_child<tscope_button>();
    button.set_bounds({next_button_left_, 0, tscope_button::width, tscope_button::height});
    button.set_caption(caption);
    next_button_left_ += tscope_button::width;
    // row_width_max_ keeps the widest row over all pages: five buttons make it 5 ×
    // tscope_button::width, and load_settings sizes the window from it.
    row_width_max_ = std::max(row_width_max_, next_button_left_);
    button.hidden = hidden;
    // A hidden button is never stuck, whatever was saved.
    button.set_stuck(!hidden && stuck);
    button.module = module;
    button.on_click = [this, &button] { control_button_click(button); };
    button.on_context_popup = [this](forms::control& sender, forms::point where, bool& handled) {
        buttonContextPopup(sender, where, handled);
    };
}

void Tscope::load_settings() {
    const ini_file file(program_dir_ + "server.ini");
    // The menu item is added only when the menu is empty, so a second load does not add it twice.
    if (popup_menu.items().empty()) popup_menu.add_item("Sticky Control", [this] { sticky_handler(); });
    row_width_max_ = 0;
    current_page = nullptr;

    // A missing or zero count means no saved layout; the built-in pages are used, with every
    // button hidden and not stuck.
    if (file.read_integer(main_section, "num_control_panels", 0) < 1) {
        const auto& layout = default_layout();
        for (std::size_t p = 0; p < layout.size(); ++p) {
            add_page(layout[p].caption);
            for (const default_button& b : layout[p].buttons) add_button(b.module, b.caption, true, false);
            // After the second page is added, the tab control's active page is recorded;
            // active_page counts from 1.
            if (p == 1) {
                current_page = controller_pages.active_page();
                active_page = controller_pages.active_page_index() + 1;
            }
        }
    } else {
        // 0 when the key is absent, which matches no page, so the fallback below takes the tab
        // control's page.
        active_page = file.read_integer(main_section, "active_page", 0);
        // Pages are read until the first panel_N with an empty caption, so a gap ends the list
        // even if later pages exist.
        for (int n = 1;; ++n) {
            const std::string caption = file.read_string(main_section, page_section(n), "");
            if (caption.empty()) break;
            forms::tab_sheet& page = add_page(caption);
            if (n == active_page) current_page = &page;
            const std::string section = page_section(n);
            for (int m = 1;; ++m) {
                const std::string name = file.read_string(section, button_key(m, "name"), "");
                if (name.empty()) break;
                const int module = file.read_integer(section, button_key(m, "module"), 0);
                // A button saved without a hidden key counts as hidden.
                const bool hidden = file.read_bool(section, button_key(m, "hidden"), true);
                const bool stuck = file.read_bool(section, button_key(m, "stuck"), false);
                // Buttons with an out-of-range module are dropped; the next save numbers the rest
                // again from 1.
                if (module >= 1 && module <= module_count) add_button(module, name, hidden, stuck);
            }
        }
        if (current_page) {
            controller_pages.set_active_page(*current_page);
        } else {
            current_page = controller_pages.active_page();
            active_page = controller_pages.active_page_index() + 1;
        }
    }
    // Width is the widest button row plus the page frame; the height is fixed.
    set_client_size(row_width_max_ + page_frame_width, client_height_pixels);
    get_dimensions(outer_size(), placement, main_section, file, kit().screens().all());
}

std::vector<tscope_button*> Tscope::buttons_on(const forms::tab_sheet& page) const {
    std::vector<tscope_button*> buttons;
    for (forms::control* child : page.children())
        if (auto* button = dynamic_cast<tscope_button*>(child)) buttons.push_back(button);
    return buttons;
}

void Tscope::FormShow() {
    set_top(placement.top);
    set_left(placement.left);
    // Showing the window runs change_page, so the panels of the active page's unhidden buttons
    // open with it.
    change_page();
}

void Tscope::change_page() {
    // Hides the panels of the page being left, except those whose button is stuck, then shows the
    // panels of the new page whose button is not hidden.
    previous_page = current_page;
    if (previous_page) {
        for (tscope_button* button : buttons_on(*previous_page))
            if (!button->stuck)
                if (panel_window* panel = panel_of(button->module)) panel->hide_panel();
    }
    current_page = controller_pages.active_page();
    if (current_page) {
        for (tscope_button* button : buttons_on(*current_page))
            if (!button->hidden)
                if (panel_window* panel = panel_of(button->module)) panel->show_panel();
    }
    // Stored counting from 1, as write_settings saves it.
    active_page = controller_pages.active_page_index() + 1;
}

void Tscope::control_button_click(tscope_button& button) {
    if (panel_window* panel = panel_of(button.module)) panel->toggle_panel(button);
}

// Hiding a button also unsticks it, which keeps hidden buttons from ever being stuck.
void Tscope::set_button_state(tscope_button& button, bool visible) {
    if (visible) {
        button.hidden = false;
        return;
    }
    if (button.stuck) button.set_stuck(false);
    button.hidden = true;
}

void Tscope::buttonContextPopup(forms::control& sender, forms::point where, bool& handled) {
    // Only buttons open the menu; the right-clicked one is remembered for the Sticky Control item.
    popup_button = dynamic_cast<tscope_button*>(&sender);
    if (!popup_button) return;
    handled = true;
    popup_menu.popup(sender.client_to_screen(where));
}

void Tscope::sticky_handler() {
    // Toggles the last right-clicked button; with none remembered, nothing happens.
    if (popup_button) popup_button->set_stuck(!popup_button->stuck);
}

void Tscope::save_settings() {
    // One save sequence: every key goes into the file's lines in memory and
    // server.ini is replaced once at the end, whole or not at all.
    ini_file file(program_dir_ + "server.ini");
    edits.clear_report();
    // While the keeper is still learning, the save runs without it.
    file.begin_save(edits.learning() ? nullptr : &edits);
    write_settings(file);
    file.commit();
}

void Tscope::remember_start() {
    // The same sequence, never committed: the keeper notes each key.
    ini_file file(program_dir_ + "server.ini");
    file.begin_save(&edits);
    // start_keeping comes only after write_settings, once every key has been noted.
    write_settings(file);
    edits.start_keeping();
}

void Tscope::write_settings(ini_file& file) {
    // The panels write first, in save_order_, then the page layout and the placement.
    for (panel_window* panel : save_order_) panel->save_settings(file);
    const std::vector<forms::tab_sheet*> pages = controller_pages.pages();
    for (std::size_t n = 1; n <= pages.size(); ++n) {
        const forms::tab_sheet& page = *pages[n - 1];
        file.write_string(main_section, page_section(int(n)), page.caption());
        const std::string section = page_section(int(n));
        int m = 1;
        // Buttons are numbered from 1 in child order on each page, the same order in which
        // load_settings adds them.
        for (const tscope_button* button : buttons_on(page)) {
            file.write_string(section, button_key(m, "name"), button->caption());
            file.write_string(section, button_key(m, "module"), std::to_string(button->module));
            file.write_bool(section, button_key(m, "hidden"), button->hidden);
            file.write_bool(section, button_key(m, "stuck"), button->stuck);
            ++m;
        }
    }
    // The count makes load_settings take the saved layout rather than the built-in one; a count of
    // 0 would bring the built-in layout back.
    file.write_string(main_section, "num_control_panels", std::to_string(pages.size()));
    file.write_integer(main_section, "active_page", active_page);
    // placement is updated from the window's current screen before it is written.
    find_vdu(outer_size(), placement, kit().screens().all());
    write_dimensions(placement, left(), top(), main_section, file, kit().screens().all());
    // An optional hook for further sections; when it is unset, nothing more is written.
    if (save_other_sections) save_other_sections(file);
}

// Runs on each paint, so placement keeps up with the screen the window is on.
void Tscope::check_activate() { find_vdu(outer_size(), placement, kit().screens().all()); }
