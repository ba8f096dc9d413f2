// A one-line edit box. Its text changes run on_change whether the user typed
// them or code wrote them, but only when the text really differs, so a
// handler that writes back the same text does not run itself again.
//
// While the user types, a change handler that corrects the text it was
// called for (a number below its limit, say) would write between two
// keystrokes, and the next digit would land behind the correction: typing
// 500 into a box with a floor of 2000 would give 200000. So a handler's
// write to the edit whose typing it answers is held until the typing ends
// (Enter, the focus leaves the edit, the user turns to another control or
// window); a keystroke whose handler writes nothing drops a held write, and
// any write at another time takes effect at once, as it always has.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "forms/control.h"

namespace forms {

// Events: on_change (text differs), on_key_enter (Enter pressed in it),
// on_click, on_enter and on_exit (focus).
class edit : public control {
public:
    explicit edit(std::string name = {}, control* parent = nullptr)
        : control(control_kind::edit, std::move(name), parent) {}
    bool takes_focus() const override { return true; }

    const std::string& text() const { return text_; }
    void set_text(std::string text);
    // The user's keystroke, paste or deletion: the whole new text (see
    // user::type_text). A write on_change makes to this edit meanwhile is held.
    void type(std::string text);
    // The typing is over: a held write takes effect now (and runs on_change).
    void end_typing() override;
    // The write held until the typing ends, if any.
    const std::optional<std::string>& held_text() const { return held_; }
    // The user cannot type into it; code still can.
    bool read_only() const { return read_only_; }
    void set_read_only(bool read_only);

    std::function<void()> on_change;
    std::function<void()> on_key_enter;

private:
    std::string text_;
    bool read_only_ = false;
    bool answering_keystroke_ = false;
    std::optional<std::string> held_;
};

} // namespace forms
