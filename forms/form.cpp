/*
 * Each form joins its toolkit when constructed and leaves it when destroyed. Its bounds are the
 * outer window, so the client-size setters add the frame and the client getters subtract it. Focus
 * is kept as a handle, so a focused control that is destroyed reads as none.
 */
#include "forms/form.h"

#include "forms/toolkit.h"

namespace forms {

form::form(toolkit& kit, std::string name) : control(control_kind::form, std::move(name), nullptr), kit_(kit) {
    kit_.add_form(*this);
    // A new form has an empty client area: with the default frame that is 6 by 25 outside.
    set_bounds({0, 0, frame_.left + frame_.right, frame_.top + frame_.bottom});
}

form::~form() { kit_.remove_form(*this); }

event_loop& form::loop() const { return kit_.loop(); }

void form::set_client_size(int width, int height) {
    set_bounds({left(), top(), width + frame_.left + frame_.right, height + frame_.top + frame_.bottom});
}

void form::set_frame(frame_size frame) {
    if (frame == frame_) return;
    // Client size is read under the old frame and set again under the new one. Client 200 by 100
    // is 206 by 125 with the default frame, and 208 by 124 with a frame of 4, 20, 4 and 0.
    const int width = client_width();
    const int height = client_height();
    const rect before = bounds();
    frame_ = frame;
    set_client_size(width, height);
    // The client area moved inside the window even if the outer size did not change.
    if (bounds() == before) changed(change::bounds);
}

bool form::close() {
    bool can_close = true;
    fire(on_close_query, can_close);
    if (!can_close) return false;
    // Hiding runs on_hide before on_close.
    hide();
    fire(on_close);
    return true;
}

bool form::is_active() const { return kit_.active_form() == this; }

void form::set_focus(control* c) {
    control* old = focused_.get();
    // A control of another form, or one in no form, cannot take this form's focus.
    if (c == old || (c && c->owner_form() != this)) return;
    // Focus moves before the old control's end_typing and on_exit run, so those handlers already
    // see the new focus.
    focused_ = c ? c->handle() : control_handle();
    if (old) {
        const control_handle leaving = old->handle();
        old->end_typing();
        if (leaving.get()) fire(old->on_exit);
    }
    changed(change::focus);
    // on_enter runs only if no handler moved the focus elsewhere or destroyed the control
    // meanwhile.
    if (c && focused_.get() == c) fire(c->on_enter);
}

void form::set_minimise_box(bool on) {
    if (on == minimise_box_) return;
    minimise_box_ = on;
    changed(change::value);
}

void form::set_snaps_to_screen_edges(bool on) {
    if (on == snaps_to_edges_) return;
    snaps_to_edges_ = on;
    changed(change::value);
}

void form::visibility_changed() {
    if (visible()) fire(on_show);
    else fire(on_hide);
}

} // namespace forms
