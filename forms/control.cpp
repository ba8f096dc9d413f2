/*
 * Run-time children live in owned_, and every child appears in children_ as a raw pointer. Every
 * property change passes through changed(), which climbs to the root and reports to that form's
 * toolkit, so controls outside a form report nothing. Setters compare before they write, so an
 * equal value sends no notice. A bounds change spreads to the children that fill their parent. The
 * shared alive_ pointer backs every control_handle: resetting it first in the destructor makes
 * each handle answer nullptr from then on.
 */
#include "forms/control.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/toolkit.h"

namespace forms {

control* control_handle::get() const {
    // Once the destructor has reset alive_, the lock is empty and get answers nullptr.
    const std::shared_ptr<control* const> alive = alive_.lock();
    return alive ? *alive : nullptr;
}

// Forms start hidden and every other kind starts visible. Parenting happens here, so a child whose
// parent already sits in a form announces children to the toolkit at once.
control::control(control_kind kind, std::string name, control* parent)
    : kind_(kind), name_(std::move(name)), visible_(kind != control_kind::form),
      alive_(std::make_shared<control* const>(this)) {
    if (parent) set_parent(parent);
}

control::~control() {
    // Quietly: observers learn of a window's end from form_removed, and of a
    // run-time child's from destroy_child.
    alive_.reset();
    // Run-time children are destroyed first, while their parent_ still points here, so that each
    // one erases itself from children_. The loop below then touches only children that are not
    // owned.
    owned_.clear(); // each detaches itself from children_
    // Remaining children outlive this control and must not point back into it.
    for (control* child : children_) child->parent_ = nullptr;
    // This control leaves its parent's list without announcing a children change.
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void control::set_parent(control* parent) {
    // Walking up from the new parent refuses a cycle. For example, making a panel the child of its
    // own grandchild would find the panel itself on the way up.
    if (parent == parent_) return;
    for (const control* above = parent; above; above = above->parent_)
        if (above == this) return; // a control cannot hold itself
    if (control* old = parent_) {
        old->children_.erase(std::remove(old->children_.begin(), old->children_.end(), this),
                             old->children_.end());
        old->changed(change::children);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->changed(change::children);
        // A filling control takes the new parent's client area at once, not on the parent's next
        // resize.
        if (fills_parent_) set_bounds(parent_->client_area());
    }
}

void control::destroy_child(control& child) {
    auto found = std::find_if(owned_.begin(), owned_.end(),
                              [&](const std::unique_ptr<control>& c) { return c.get() == &child; });
    // A child that was not made by make_child, or was already destroyed, is ignored.
    if (found == owned_.end()) return;
    // The child leaves owned_ before its destructor runs, so owned_ never holds a control that is
    // being destroyed.
    std::unique_ptr<control> going = std::move(*found);
    owned_.erase(found);
    going.reset();
    changed(change::children);
}

// Each child is tested before its own subtree and this control's own name is not tested. With
// children A, holding a grandchild "x", and B named "x", the search for "x" answers A's
// grandchild.
control* control::find(const std::string& name) {
    for (control* child : children_) {
        if (child->name_ == name) return child;
        if (control* below = child->find(name)) return below;
    }
    return nullptr;
}

form* control::owner_form() {
    control* root = this;
    while (root->parent_) root = root->parent_;
    // A tree whose root is not a form, such as a panel not yet placed anywhere, has no owner form.
    return root->kind_ == control_kind::form ? static_cast<form*>(root) : nullptr;
}

const form* control::owner_form() const { return const_cast<control*>(this)->owner_form(); }

void control::set_caption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    changed(change::caption);
}

void control::set_enabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    changed(change::enabled);
}

void control::set_visible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    changed(change::visible);
    // Observers hear of the visibility change before the kind's hook runs, so a form's on_show
    // sees a view that already knows it is visible.
    visibility_changed();
}

void control::set_bounds(rect bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    changed(change::bounds);
    // Filling children are resized after this control's own notice; each one lays out its own
    // children in turn.
    lay_out_children();
}

void control::set_fills_parent(bool fills) {
    if (fills == fills_parent_) return;
    fills_parent_ = fills;
    // Turning filling off keeps the bounds the control has.
    if (fills_parent_ && parent_) set_bounds(parent_->client_area());
}

void control::lay_out_children() {
    const rect area = client_area();
    for (control* child : children_)
        if (child->fills_parent_) child->set_bounds(area);
}

void control::set_font(forms::font font) {
    if (font == font_) return;
    font_ = std::move(font);
    changed(change::font);
}

void control::set_font_bold(bool bold) {
    // Building a whole font and passing it through set_font keeps the equality check, so setting
    // bold twice sends one notice.
    forms::font bolder = font_;
    bolder.bold = bold;
    set_font(std::move(bolder));
}

void control::set_font_colour(forms::colour colour) {
    forms::font coloured = font_;
    coloured.colour = colour;
    set_font(std::move(coloured));
}

void control::set_colour(forms::colour colour) {
    if (colour == colour_) return;
    colour_ = colour;
    changed(change::colour);
}

void control::set_hint(std::string hint) {
    if (hint == hint_) return;
    hint_ = std::move(hint);
    changed(change::hint);
}

bool control::showing() const {
    const control* c = this;
    // Every control below the root must be visible, and the root itself must be a visible form. A
    // visible edit on a visible panel of a hidden form answers false.
    for (; c->parent_; c = c->parent_)
        if (!c->visible_) return false;
    return c->kind_ == control_kind::form && c->visible_;
}

bool control::accepts_input() const {
    // Unlike showing, this checks enabled on the root form too.
    for (const control* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return showing();
}

point control::client_to_screen(point p) const {
    const control* c = this;
    // The loop adds the offsets of this control and of each ancestor below the root. The root then
    // adds its own position and its frame offset. An edit at (10,5) on a form at (100,200) with
    // frame left 3 and top 22 maps client point (0,0) to (113,227).
    for (; c->parent_; c = c->parent_) {
        p.x += c->bounds_.left;
        p.y += c->bounds_.top;
    }
    const point origin = c->client_origin();
    p.x += c->bounds_.left + origin.x;
    p.y += c->bounds_.top + origin.y;
    return p;
}

void control::changed(change what) {
    // A control not yet in a form tells no one.
    if (form* f = owner_form()) f->kit().notify(*this, what);
}

} // namespace forms
