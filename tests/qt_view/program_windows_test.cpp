// The whole program on the desktop: its fifteen windows and their layout,
// its monitors, the main window's buttons, sticky menu and the panels'
// close boxes.
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>

#include "platform/clock.h"
#include "qt_view/pictures.h"
#include "shell/program.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/qt_view/desktop_harness.h"

namespace {

// Each test gets a new program whose files live in a temporary folder and whose time comes from a
// manual clock. Members are built in the order they are declared, so the program exists before the
// harness that is given its kit.
struct program_windows_test : ::testing::Test {
    temp_dir dir;
    manual_clock clock;
    orb_program program{clock, dir.path()};
    desktop_harness desktop{program.kit()};

    // Starts the program first and then the harness; TearDown stops only the harness and leaves
    // the program to its destructor.
    void SetUp() override {
        program.start();
        desktop.start();
    }
    void TearDown() override { desktop.stop(); }

    // Gives the widget the view has made for a control, or null while there is none yet; every
    // poll below checks for null first.
    QWidget* shown(const forms::control& c) { return desktop.view().widget_of(&c); }
    bool showing(const forms::form& f) {
        // Polls until the form's widget exists and is visible, and gives wait_until's false if it
        // gives up first.
        return desktop.wait_until([&] { return shown(f) && shown(f)->isVisible(); });
    }
    // A hidden form must still have its widget, so a window that was never made does not count as
    // hidden.
    bool hidden(const forms::form& f) {
        return desktop.wait_until([&] { return shown(f) && !shown(f)->isVisible(); });
    }
    Tscope& main() { return *program.main_window; }
    // Picks a controller page by page index and then a button on that page by index, with no range
    // check; button(0, 0) is the first page's first button, which the close-box test expects to
    // read Comms.
    tscope_button& button(int page, int index) {
        return *main().buttons_on(*main().controller_pages.pages()[std::size_t(page)])[std::size_t(index)];
    }
};

TEST_F(program_windows_test, every_window_shows_with_its_caption_client_size_and_help_topic) {
    struct window {
        const forms::form* f;
        std::string caption, help;
        int width, height;
    };
    // Every form is shown, and its caption, help keyword and client size are read in the same
    // model call, so the Qt side is checked against values taken after show.
    const auto windows = desktop.on_model([&] {
        std::vector<window> all;
        for (forms::form* f : program.kit().forms()) {
            f->show();
            all.push_back({f, f->caption(), f->help_keyword(), f->client_width(), f->client_height()});
        }
        return all;
    });
    // Exactly fifteen forms are required; any other count stops the test before the checks for
    // each window.
    ASSERT_EQ(windows.size(), 15u);
    for (const window& w : windows) {
        SCOPED_TRACE(w.caption);
        ASSERT_TRUE(showing(*w.f));
        EXPECT_EQ(shown(*w.f)->windowTitle().toStdString(), w.caption);
        EXPECT_EQ(shown(*w.f)->size(), QSize(w.width, w.height));
        EXPECT_FALSE(shown(*w.f)->grab().isNull());
        // Only windows with a help keyword must have a topic that loads; an empty keyword skips
        // this check.
        if (!w.help.empty()) {
            EXPECT_FALSE(qt_view::load_help_topic(w.help).isEmpty());
        }
    }
    // The main window's controller pages must appear as three tabs; the first and last captions
    // are checked.
    auto* pages = desktop.widget<QTabWidget>(main().controller_pages);
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), "Setup");
    EXPECT_EQ(pages->tabText(2), "Objects");
}

// Where a control may lie inside its container: within a group box's frame
// and clear of its caption, anywhere in a panel or a window.
struct room {
    // Rectangle, in the container's own coordinates, that must hold a child's whole geometry.
    QRect inside;
    // An empty QRect intersects nothing, so a container without a caption can never fail the
    // caption check.
    QRect caption; // empty where there is none
};

// For a group box, the box's style is asked for its frame and label rectangles, and the frame is
// shrunk by a border on every side; any other widget offers its whole rect and no caption.
room room_inside(const QWidget& container) {
    if (const auto* group = qobject_cast<const QGroupBox*>(&container)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        // The option is filled as for painting the box, with a one-pixel frame line, its title,
        // and both the frame and label sub-controls.
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QStyle& style = *group->style();
        const QRect frame = style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
        // The inset taken from each side: a frame at (0,0) of 200x100 leaves (2,2) at 196x96 for
        // controls.
        const int border = 2;
        QRect caption;
        if (!group->title().isEmpty())
            caption = style.subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return {frame.adjusted(border, border, -border, -border), caption};
    }
    // A panel's bevel is drawn over what it holds, as a classic panel's is.
    return {container.rect(), {}};
}

// Every window in the panels' font: no label's or check box's text is
// wider than the box the window gives it, and no control reaches over the
// edge of the window, group box or panel that holds it.
TEST_F(program_windows_test, no_text_is_wider_than_its_box_and_no_control_crosses_its_container_s_edge) {
    // Snapshot of each control taken on the model side; the width recorded here is the width the
    // text checks below compare Qt's font metrics against.
    struct placed {
        const forms::control* c;
        forms::control_kind kind;
        std::string where; // window / control, for the failure message
        int width;         // as the window lays it out
    };
    const auto controls = desktop.on_model([&] {
        std::vector<placed> all;
        // Walks every child of every form depth first; popup menus are skipped together with
        // anything under them.
        std::function<void(const forms::control&, const std::string&)> walk =
            [&](const forms::control& c, const std::string& window) {
                for (const forms::control* child : c.children()) {
                    if (child->kind() == forms::control_kind::popup_menu) continue;
                    all.push_back({child, child->kind(), window + " / " + child->name(), child->width()});
                    walk(*child, window);
                }
            };
        for (forms::form* f : program.kit().forms()) {
            f->show();
            walk(*f, f->caption());
        }
        return all;
    });
    // Waits for every form to show before any widget lookup, because the walk above only asked
    // each form to show.
    for (forms::form* f : desktop.on_model([&] { return program.kit().forms(); })) ASSERT_TRUE(showing(*f));
    // A count above a hundred shows that the walk reached the nested controls and not just the top
    // level.
    ASSERT_GT(controls.size(), 100u);

    for (const placed& p : controls) {
        SCOPED_TRACE(p.where);
        QWidget* w = nullptr;
        // A control's widget may not exist yet, so each lookup is polled; w keeps the last value
        // the lambda found.
        ASSERT_TRUE(desktop.wait_until([&] { return (w = shown(*p.c)) != nullptr; }));
        // Controls that are not visible within their own window are skipped completely, neither
        // measured nor placed.
        if (!w->isVisibleTo(w->window())) continue;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // Each line of a multi-line label is measured on its own, because the widest line, not
            // the whole text, sets the width needed.
            for (const QString& line : label->text().split('\n'))
                EXPECT_LE(label->fontMetrics().horizontalAdvance(line), p.width)
                    << "\"" << line.toStdString() << "\" is cut";
        } else if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
            const QStyle& style = *check->style();
            // A check box needs its indicator, the gap after it and its text: a 13-pixel
            // indicator, a 4-pixel gap and a 60-pixel text need 77, which fails in a box 76 wide.
            const int needed = style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
                               style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check) +
                               check->fontMetrics().horizontalAdvance(check->text());
            EXPECT_LE(needed, p.width) << "\"" << check->text().toStdString() << "\" is cut";
        }
        // A tab sheet is placed by its page control.
        if (p.kind == forms::control_kind::tab_sheet || !w->parentWidget()) continue;
        const room r = room_inside(*w->parentWidget());
        // The geometry, in the parent's coordinates, must lie wholly inside the room and miss the
        // caption; the message prints the caption's bottom edge to show any overlap.
        EXPECT_TRUE(r.inside.contains(w->geometry()) && !r.caption.intersects(w->geometry()))
            << "at (" << w->x() << "," << w->y() << ") " << w->width() << "x" << w->height() << " in ("
            << r.inside.x() << "," << r.inside.y() << ") " << r.inside.width() << "x" << r.inside.height()
            << " below a caption to " << r.caption.bottom();
    }
}

TEST_F(program_windows_test, the_model_places_windows_on_qt_s_monitors) {
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    // The model's screen list must match Qt's screen count, and its first entry must be primary
    // with the primary screen's size; each poll reads the model's list again.
    EXPECT_TRUE(desktop.wait_until([&] {
        const auto screens = desktop.on_model([&] { return program.kit().screens().all(); });
        return screens.size() == std::size_t(QGuiApplication::screens().size()) && screens[0].primary &&
               screens[0].width == primary.width() && screens[0].height == primary.height();
    }));
}

TEST_F(program_windows_test, closing_a_panel_by_its_close_box_hides_it_and_keeps_its_button_state) {
    ASSERT_TRUE(showing(main()));
    auto* comms_button = desktop.widget<QPushButton>(button(0, 0));
    ASSERT_EQ(comms_button->text(), "Comms");
    // Clicking the first main-window button must show the comms panel.
    comms_button->click();
    ASSERT_TRUE(showing(*program.comms));

    // Closing the Qt window directly, as its close box would, must hide the panel while keeping
    // its widget.
    shown(*program.comms)->close();
    ASSERT_TRUE(hidden(*program.comms));
    // The model must learn of the close: the form reports not visible, while the button's hidden
    // flag stays false.
    EXPECT_FALSE(desktop.on_model([&] { return program.comms->visible(); }));
    EXPECT_FALSE(desktop.on_model([&] { return button(0, 0).hidden; }));

    comms_button->click(); // one click shows it again at once
    EXPECT_TRUE(showing(*program.comms));
}

TEST_F(program_windows_test, the_sticky_menu_opens_on_a_button_and_bolds_its_caption) {
    ASSERT_TRUE(showing(main()));
    auto* about = desktop.widget<QPushButton>(button(0, 1));
    // A right-click event at (5,6) in the button's coordinates, with the matching global point, is
    // sent straight to the button.
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(5, 6), about->mapToGlobal(QPoint(5, 6)));
    QCoreApplication::sendEvent(about, &right_click);

    QMenu* menu = nullptr;
    ASSERT_TRUE(desktop.wait_until([&] {
        // The menu is found through the main window's popup menu control, and it must be visible.
        menu = desktop.view().menu_of(&main().popup_menu);
        return menu && menu->isVisible();
    }));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Sticky Control");
    // The menu must open at the global point of the click.
    EXPECT_EQ(menu->pos(), about->mapToGlobal(QPoint(5, 6)));
    menu->actions()[0]->trigger();
    // Triggering the menu's only action must make the button's caption bold in Qt and set the
    // model button's stuck flag.
    EXPECT_TRUE(desktop.wait_until([&] { return about->font().bold(); }));
    EXPECT_TRUE(desktop.on_model([&] { return button(0, 1).stuck; }));
}

} // namespace
