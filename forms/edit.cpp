/*
 * type and set_text work together through answering_keystroke_ and held_. While type runs
 * on_change, set_text on this edit only records its text in held_. end_typing later applies that
 * record through set_text, which runs on_change again.
 */
#include "forms/edit.h"

namespace forms {

void edit::set_text(std::string text) {
    if (answering_keystroke_) {
        // Writing back what was typed is no correction to hold.
        if (text == text_) held_.reset();
        else held_ = std::move(text);
        return;
    }
    // Any write outside a keystroke discards a held one, even if that write changes nothing.
    held_.reset();
    if (text == text_) return;
    text_ = std::move(text);
    changed(change::text);
    fire(on_change);
}

void edit::type(std::string text) {
    held_.reset();
    if (text == text_) return;
    text_ = std::move(text);
    changed(change::text);
    // The handler may destroy this edit, or throw.
    const control_handle alive = handle();
    struct answering {
        const control_handle& alive;
        bool& flag;
        // The flag is cleared even when the handler throws. It is skipped when the handler
        // destroyed the edit.
        ~answering() {
            if (alive.get()) flag = false;
        }
    } during{alive, answering_keystroke_};
    answering_keystroke_ = true;
    fire(on_change);
}

void edit::end_typing() {
    if (!held_) return;
    std::string held = std::move(*held_);
    // The flag is already false here, so set_text applies the text rather than holding it again.
    held_.reset();
    set_text(std::move(held));
}

void edit::set_read_only(bool read_only) {
    if (read_only == read_only_) return;
    read_only_ = read_only;
    changed(change::value);
}

} // namespace forms
