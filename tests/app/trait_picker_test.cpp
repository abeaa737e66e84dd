/*
 * Works the trait picker inside a running editor with simulated mouse and key input, then checks
 * the editor's traits, the number of compositions and what Qt's accessibility tree reports. Tests
 * look up a button or menu entry by its visible text, act on it and compare the result with a
 * table of expected values. The count in `compositions` is set to zero just before an action whose
 * cost is measured, so that set-up steps do not add to it. Tests that depend on keyboard focus
 * first wait for the editor's window to become active.
 */
#include "app/trait_picker.h"

#include <array>
#include <memory>
#include <tuple>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Vornakit/vornawidgets.h"
#include "app/editor.h"
#include "tests/app/editor_fixture.h"
#include "toolkit/canvas.h"
#include "toolkit/picture_menu.h"
#include "support/fixture_assets.h"
#include "tests/support/accessibility_events.h"
#include "tests/support/in_sight.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/this_system.h"

namespace {

using dollwick::Editor;
using vornawidgets::Scrollbarframe;

// Adds look-ups by visible text to the editor fixture. They take a strip or a menu as well as the
// text, because a text alone is ambiguous: "None" stands in the hair, clothes and shirt logo
// strips.
class TraitPickerTest : public test_support::EditorFixture {
protected:
    // Follows the layout, so the result is in the order of the row and can be compared with an
    // expected sequence. A layout item without a widget, such as a spacer, gives a null pointer,
    // which qobject_cast passes on as null and the loop skips.
    static std::vector<QToolButton*> buttons_of(const Scrollbarframe& strip)
    {
        std::vector<QToolButton*> buttons;
        QLayout* row = strip.child->layout();
        for (int i = 0; i < row->count(); ++i)
            if (auto* button = qobject_cast<QToolButton*>(row->itemAt(i)->widget()))
                buttons.push_back(button);
        return buttons;
    }

    // Returns the first exact match. A missing text records a failure but does not end the test,
    // so a caller that goes on to use the pointer has to check it for null first.
    static QToolButton* button(const Scrollbarframe& strip, const QString& text)
    {
        for (QToolButton* candidate : buttons_of(strip))
            if (candidate->text() == text)
                return candidate;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    // Searches all levels below the menu, since findChildren is recursive by default. As with
    // `button`, a miss is recorded as a failure and gives nullptr.
    static QToolButton* entry(const platform::PictureMenu& menu, const QString& label)
    {
        for (QToolButton* candidate : menu.findChildren<QToolButton*>())
            if (candidate->text() == label)
                return candidate;
        ADD_FAILURE() << "no menu entry " << label.toStdString();
        return nullptr;
    }

    // The colour of the fixture thumbnail that a button or entry shows.
    static QColor shown_colour(const QToolButton& shown)
    {
        // One pixel is enough, because the tests compare it with a single colour per fixture
        // picture. Position (2, 2) lies inside even the 6 by 5 thumbnails of the strips.
        return shown.icon().pixmap(shown.iconSize()).toImage().pixelColor(2, 2);
    }

};

// One press and its outcome: where the button is, the picture it shows, and the trait and value it
// sets. The strip is a function and not a reference, because the table is built before any test
// has a picker.
struct Choice {
    const Scrollbarframe& (*strip)(const dollwick::TraitPicker&);
    const char* text;
    const char* thumbnail;
    const char* key;
    const char* value;
};

// These four turn the picker's accessors into plain functions that fit the `strip` pointer in the
// tables. The picker is handed over at the time of the click.
const Scrollbarframe& hair(const dollwick::TraitPicker& p) { return p.hair_strip(); }
const Scrollbarframe& face(const dollwick::TraitPicker& p) { return p.face_strip(); }
const Scrollbarframe& clothes(const dollwick::TraitPicker& p) { return p.clothes_strip(); }
const Scrollbarframe& logo(const dollwick::TraitPicker& p) { return p.shirt_logo_strip(); }

// Text and stored value are both spelled out because neither follows from the other: "Quiffton"
// stores "ewww". "Happy" and "Realistic" share one picture but set different values. The "None" of
// the clothes strip is absent, as it sets two traits and has a test of its own.
const Choice button_choices[] = {
    {hair, "None", "hairthumb-1", "hair", "bald"},
    {hair, "Brown (Long Curled)", "hairthumb-5", "hair", "brown-lcurled"},
    {hair, "Blonde (Spiky)", "hairthumb-2", "hair", "blondspiky"},
    {hair, "Blonde (Long Curled)", "hairthumb-3", "hair", "blonde-lcurled"},
    {hair, "Blonde (Short Curled)", "hairthumb-4", "hair", "blonde-scurled"},
    {hair, "Quiffton", "hairthumb-7", "hair", "ewww"},
    {face, "Happy", "facethumb-1", "face", "happy"},
    {face, "Sad", "facethumb-2", "face", "sad"},
    {face, "Nervous", "facethumb-3", "face", "nerv"},
    {face, "Worried", "facethumb-4", "face", "worry"},
    {face, "Realistic", "facethumb-1", "face", "reel"},
    {clothes, "Rainbow Shirt", "shirtthumb-7", "shirt", "rainbow"},
    {logo, "None", "none", "shirtlogo", "none"},
    {logo, "Brasslark", "logothumb-1", "shirtlogo", "brasslark"},
    {logo, "Smile", "logothumb-2", "shirtlogo", "smile"},
};

TEST_F(TraitPickerTest, EveryButtonSetsItsTraitAndRecomposes)
{
    for (const Choice& choice : button_choices) {
        QToolButton* target = button(choice.strip(picker()), choice.text);
        ASSERT_TRUE(target);
        EXPECT_EQ(shown_colour(*target), support::fixture_colour(choice.thumbnail)) << choice.text;
        // Reset for each button, so the count below belongs to this click alone. The first row
        // chooses the hair that the figure already starts with, and that too has to compose once.
        compositions = 0;
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_EQ(editor->character_traits().at(choice.key), choice.value) << choice.text;
        EXPECT_EQ(compositions, 1) << choice.text;
    }
}

TEST_F(TraitPickerTest, EveryMenuEntrySetsItsColour)
{
    // Text and value of the colours, common to both menus. The order matters: index i picks the
    // colour, the menu's action and the thumbnail in the loop below, so the three lists must stay
    // in step.
    const char* colours[][2] = {{"Pink", "pink"}, {"Red", "red"}, {"Orange", "orange"}, {"Green", "green"},
                                {"Blue", "blue"}, {"Purple", "purple"}, {"Gray", "gray"}};
    struct Menu {
        const platform::PictureMenu& menu;
        const char* key;
        // In the same order as `colours`. The shirt list goes from shirtthumb-6 to shirtthumb-8,
        // because shirtthumb-7 belongs to the Rainbow Shirt button in the strip.
        std::array<const char*, 7> thumbnails;
    };
    const Menu menus[] = {
        {picker().shirt_menu(), "shirt", {"shirtthumb-1", "shirtthumb-2", "shirtthumb-3", "shirtthumb-4",
                                          "shirtthumb-5", "shirtthumb-6", "shirtthumb-8"}},
        {picker().shorts_menu(), "shorts", {"shortthumb-1", "shortthumb-2", "shortthumb-3", "shortthumb-4",
                                            "shortthumb-5", "shortthumb-6", "shortthumb-7"}},
    };
    for (const Menu& menu : menus) {
        const QList<QAction*> actions = menu.menu.actions();
        // Stops the test on a wrong number of entries, since the loop indexes `actions` up to 6.
        ASSERT_EQ(actions.size(), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(actions[i]->text(), colours[i][0]) << "entries top to bottom";
            // The entry is clicked without opening the menu first, so this test covers what an
            // entry does and leaves the opening to the tests further down.
            QToolButton* target = entry(menu.menu, colours[i][0]);
            ASSERT_TRUE(target);
            EXPECT_EQ(target->iconSize(), QSize(75, 56));
            EXPECT_EQ(shown_colour(*target), support::fixture_colour(menu.thumbnails[i])) << colours[i][0];
            compositions = 0;
            QTest::mouseClick(target, Qt::LeftButton);
            EXPECT_EQ(editor->character_traits().at(menu.key), colours[i][1]) << menu.key << " " << colours[i][0];
            EXPECT_EQ(compositions, 1);
        }
    }
}

TEST_F(TraitPickerTest, SectionsStackTheirCaptionsAndButtonsInOrder)
{
    const QStringList expected_captions{"Hair: ", "Face: ", "Clothes: ", "Shirt Logo: "};
    QStringList captions;
    // Without the direct-children option, labels nested deeper in the pane would join the list of
    // captions.
    for (QLabel* label : picker().pane().child->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        captions << label->text();
    EXPECT_EQ(captions, expected_captions);

    QStringList clothes_row;
    for (QToolButton* b : buttons_of(picker().clothes_strip()))
        clothes_row << b->text();
    EXPECT_EQ(clothes_row, (QStringList{"None", "Shirt Color", "Rainbow Shirt", "Shorts Color"}));

    const QToolButton* happy = button(picker().face_strip(), "Happy");
    const QToolButton* realistic = button(picker().face_strip(), "Realistic");
    // Both icons are drawn at the size of the first, so a difference in button size cannot hide
    // that the two faces show the same picture.
    EXPECT_EQ(realistic->icon().pixmap(happy->iconSize()).toImage(), happy->icon().pixmap(happy->iconSize()).toImage());
    EXPECT_EQ(happy->iconSize(), QSize(6, 5)) << "thumbnails at their natural size";
    // A colour button shows the picture of the first entry in its menu, Pink.
    EXPECT_EQ(shown_colour(*button(picker().clothes_strip(), "Shirt Color")), support::fixture_colour("shirtthumb-1"));
    EXPECT_EQ(shown_colour(*button(picker().clothes_strip(), "Shorts Color")), support::fixture_colour("shortthumb-1"));
    EXPECT_EQ(shown_colour(*button(picker().clothes_strip(), "None")), support::fixture_colour("none"));
    EXPECT_EQ(realistic->accessibleName(), "Realistic");
    EXPECT_EQ(realistic->toolTip(), "Realistic");
}

TEST_F(TraitPickerTest, ClothesNoneTakesOffShirtAndShortsAndKeepsTheLogo)
{
    // The figure is dressed first, so that "None" has a shirt and shorts to take off and a logo to
    // leave alone. The count is cleared afterwards to leave these changes out.
    editor->change_chartraits("shirt", "red");
    editor->change_chartraits("shorts", "blue");
    editor->change_chartraits("shirtlogo", "smile");
    compositions = 0;
    QTest::mouseClick(button(picker().clothes_strip(), "None"), Qt::LeftButton);
    // One click, two traits: the shirt and the shorts each cause a composition.
    EXPECT_EQ(compositions, 2);
    EXPECT_EQ(editor->character_traits().at("shirt"), "none");
    EXPECT_EQ(editor->character_traits().at("shorts"), "none");
    EXPECT_EQ(editor->character_traits().at("shirtlogo"), "smile");
}

TEST_F(TraitPickerTest, ColourButtonsOpenTheirMenuAtThePointerOnPress)
{
    struct Case {
        QToolButton& button;
        const platform::PictureMenu& menu;
        Qt::MouseButton mouse;
    };
    // Each colour button is tried with the left and the right mouse button, as both have to open
    // the menu.
    const Case cases[] = {
        {picker().shirt_colour_button(), picker().shirt_menu(), Qt::LeftButton},
        {picker().shirt_colour_button(), picker().shirt_menu(), Qt::RightButton},
        {picker().shorts_colour_button(), picker().shorts_menu(), Qt::LeftButton},
        {picker().shorts_colour_button(), picker().shorts_menu(), Qt::RightButton},
    };
    for (const Case& c : cases) {
        const QPoint at(7, 9);
        QTest::mousePress(&c.button, c.mouse, Qt::NoModifier, at);
        ASSERT_TRUE(c.menu.isVisible()) << "opens on the press, before any release";
        // The menu's top-left corner belongs on the pressed point, so the local point (7, 9) is
        // turned into screen coordinates for the comparison.
        EXPECT_EQ(c.menu.pos(), c.button.mapToGlobal(at));
        // The picker hands out its menus as const, hence the cast. Hiding the menu before the
        // release lets each case start with a closed menu and a button that is no longer held
        // down.
        const_cast<platform::PictureMenu&>(c.menu).hide();
        QTest::mouseRelease(&c.button, c.mouse, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    EXPECT_EQ(compositions, 0) << "a menu closed without a choice changes nothing";

    // The whole path in one go: press the button, click an entry, and the menu closes with the
    // colour set.
    QTest::mousePress(&picker().shirt_colour_button(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(entry(picker().shirt_menu(), "Gray"), Qt::LeftButton);
    EXPECT_FALSE(picker().shirt_menu().isVisible());
    EXPECT_EQ(editor->character_traits().at("shirt"), "gray");
}

// The colour buttons' handlers by their names: each posts its menu with the
// top-left corner on the screen position that the press event carries.
TEST_F(TraitPickerTest, MenuHandlersPostTheirMenuWhereTheEventPoints)
{
    using Handler = void (dollwick::TraitPicker::*)(const QMouseEvent&) const;
    // `other` is the menu that the handler must leave closed, which tells the two handlers apart
    // if their menus were swapped.
    struct Case {
        const char* name;
        Handler handler;
        const platform::PictureMenu& menu;
        const platform::PictureMenu& other;
        QPoint screen;
    };
    const Case cases[] = {
        {"menu_solid", &dollwick::TraitPicker::menu_solid, picker().shirt_menu(), picker().shorts_menu(), {40, 30}},
        {"menu_solidshort", &dollwick::TraitPicker::menu_solidshort, picker().shorts_menu(), picker().shirt_menu(),
         {55, 21}},
    };
    for (const Case& c : cases) {
        // The local point (3, 4) differs from the screen point on purpose. A handler that used the
        // local point, or mapped it through the button, would not put the first menu at (40, 30).
        const QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(c.screen), Qt::RightButton,
                                Qt::RightButton, Qt::NoModifier);
        (picker().*c.handler)(press);
        ASSERT_TRUE(c.menu.isVisible()) << c.name;
        EXPECT_EQ(c.menu.pos(), c.screen) << c.name;
        EXPECT_FALSE(c.other.isVisible()) << c.name;
        const_cast<platform::PictureMenu&>(c.menu).hide();
        QApplication::processEvents();
    }
    EXPECT_EQ(compositions, 0);
}

TEST_F(TraitPickerTest, ColourButtonsDoNothingFromTheKeyboard)
{
    // Focus is given first so that the keys arrive at a button that could react to them. Space
    // normally clicks a focused Qt button, and here neither key may open a menu or compose.
    for (QToolButton* colour_button : {&picker().shirt_colour_button(), &picker().shorts_colour_button()}) {
        colour_button->setFocus();
        QTest::keyClick(colour_button, Qt::Key_Space);
        QTest::keyClick(colour_button, Qt::Key_Return);
    }
    QApplication::processEvents();
    EXPECT_FALSE(picker().shirt_menu().isVisible());
    EXPECT_FALSE(picker().shorts_menu().isVisible());
    EXPECT_EQ(compositions, 0);
}

TEST_F(TraitPickerTest, EachStripWritesThePlatformNameOnce)
{
    // Four lines for the four strips: hair, face, clothes and shirt logo.
    EXPECT_EQ(startup_output, test_support::platform_lines(4));
}

TEST_F(TraitPickerTest, AWideRowScrollsInItsOwnStripOnly)
{
    const QList<int> sizes = editor->panes().sizes();
    // Narrows the picker's pane to 120 pixels and gives the rest to its neighbour, so the sum
    // stays the same: sizes of 600 and 250 would become 730 and 120.
    editor->panes().setSizes({sizes[0] + sizes[1] - 120, 120});
    QApplication::processEvents();
    Scrollbarframe& hair_strip = const_cast<Scrollbarframe&>(picker().hair_strip());
    // Guards the rest of the test: with nothing to scroll, the maximum would be 0 and the position
    // checks below would pass without any movement.
    ASSERT_GT(hair_strip.xscr->maximum(), 0) << "six buttons do not fit 120 pixels";
    // Both positions are read after the pane was narrowed, so a later difference comes from
    // scrolling and not from the new layout.
    const int face_row_x = picker().face_strip().child->x();
    const int hair_row_x = hair_strip.child->x();
    hair_strip.xscr->setValue(hair_strip.xscr->maximum());
    QApplication::processEvents();
    // The row moves left by the scroll value: with a maximum of 200, a row at 0 ends at -200. The
    // next check ties that to the visible area, where the row's right edge must meet the canvas
    // edge.
    EXPECT_EQ(hair_strip.child->x(), hair_row_x - hair_strip.xscr->maximum());
    EXPECT_EQ(hair_strip.child->x() + hair_strip.child->width(), hair_strip.canvas->width()) << "scrolled to its end";
    EXPECT_EQ(picker().face_strip().child->x(), face_row_x);
}

TEST_F(TraitPickerTest, TheRightPaneScrollsWhenTheWindowIsShort)
{
    // A height of 200 pixels is too little for the four stacked sections, so the pane's vertical
    // scroll bar must gain a range.
    editor->window().resize(850, 200);
    QApplication::processEvents();
    EXPECT_GT(picker().pane().scr->maximum(), 0);
}

// What a screen reader finds, read through Qt's accessibility interfaces from
// the window down, as its AT-SPI bridge serves them.
struct Spoken {
    // Role, name and description are compared together through the defaulted operator==, so one
    // expectation covers the three.
    QAccessible::Role role;
    QString name;
    QString description;
    bool operator==(const Spoken&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints readable text when two
// values differ, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Spoken& spoken)
{
    return out << spoken.role << " \"" << spoken.name.toStdString() << "\" \"" << spoken.description.toStdString()
               << "\"";
}

// Copies the texts at the time of the call, so a result does not change with the widget
// afterwards.
Spoken spoken(QAccessibleInterface& shown)
{
    return {shown.role(), shown.text(QAccessible::Name), shown.text(QAccessible::Description)};
}

// Every node of `role` below `top`, in the order of the tree.
std::vector<QAccessibleInterface*> nodes_below(QAccessibleInterface& top, std::initializer_list<QAccessible::Role> roles)
{
    // Depth first, with a node placed before its own descendants, and `top` itself left out. A
    // matching node is still searched below, so a match inside another match is found too.
    std::vector<QAccessibleInterface*> found;
    for (int i = 0; i < top.childCount(); ++i) {
        QAccessibleInterface* child = top.child(i);
        if (std::find(roles.begin(), roles.end(), child->role()) != roles.end())
            found.push_back(child);
        const std::vector<QAccessibleInterface*> deeper = nodes_below(*child, roles);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

// QAccessible keeps ownership of the interface, so callers must not delete it. The pointer is not
// checked, so the window has to exist when this is called.
QAccessibleInterface& window_node(const Editor& editor)
{
    return *QAccessible::queryAccessibleInterface(&editor.window());
}

TEST_F(TraitPickerTest, AScreenReaderTellsEveryButtonApart)
{
    using enum QAccessible::Role;
    // A button without a description of its own is described by its tool tip,
    // its text. The picker's buttons come in the order they are shown.
    const Spoken expected[] = {
        {PushButton, "None", "Hair"},
        {PushButton, "Brown (Long Curled)", "Brown (Long Curled)"},
        {PushButton, "Blonde (Spiky)", "Blonde (Spiky)"},
        {PushButton, "Blonde (Long Curled)", "Blonde (Long Curled)"},
        {PushButton, "Blonde (Short Curled)", "Blonde (Short Curled)"},
        {PushButton, "Quiffton", "Quiffton"},
        {PushButton, "Happy", "Happy"},
        {PushButton, "Sad", "Sad"},
        {PushButton, "Nervous", "Nervous"},
        {PushButton, "Worried", "Worried"},
        {PushButton, "Realistic", "Realistic"},
        {PushButton, "None", "Clothes"},
        {ButtonMenu, "Shirt Color", "Opens a menu of shirt colors when pressed with the mouse"},
        {PushButton, "Rainbow Shirt", "Rainbow Shirt"},
        {ButtonMenu, "Shorts Color", "Opens a menu of shorts colors when pressed with the mouse"},
        {PushButton, "None", "Shirt Logo"},
        {PushButton, "Brasslark", "Brasslark"},
        {PushButton, "Smile", "Smile"},
    };
    std::vector<Spoken> found;
    int saves = 0;
    for (QAccessibleInterface* button : nodes_below(window_node(*editor), {PushButton, ButtonMenu})) {
        // Save lies outside the picker, so it is checked and counted apart and kept out of
        // `found`. It has an empty description, unlike the picker's buttons.
        if (button->object() == &editor->save_button()) {
            EXPECT_EQ(spoken(*button), (Spoken{PushButton, "Save", ""}));
            ++saves;
            continue;
        }
        found.push_back(spoken(*button));
        // The popup state has to agree with the role in both directions: set on the two colour
        // buttons and clear on the plain ones.
        EXPECT_EQ(button->state().hasPopup, button->role() == ButtonMenu) << found.back();
    }
    // Compares whole lists, so a missing, extra or misplaced button fails as well as a wrong text.
    EXPECT_EQ(found, std::vector<Spoken>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(saves, 1);
}

// A screen reader reading the window from the top meets the panes as the
// screen shows them: the preview and Save, then the picker.
TEST_F(TraitPickerTest, AScreenReaderMeetsThePreviewBeforeThePicker)
{
    using enum QAccessible::Role;
    const std::vector<QAccessibleInterface*> shown = nodes_below(window_node(*editor), {Graphic, PushButton, ButtonMenu});
    // Makes the two indexed reads below valid and leaves at least one node for the loop, which
    // would otherwise check nothing.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0]->object(), &editor->canvas());
    EXPECT_EQ(shown[1]->object(), &editor->save_button());
    // From the third node on, everything has to belong to the picker's pane, so no picker button
    // may come before Save and no foreign one after it.
    for (auto node = shown.begin() + 2; node != shown.end(); ++node)
        EXPECT_TRUE(picker().pane().isAncestorOf(static_cast<QWidget*>((*node)->object()))) << spoken(**node);
}

TEST_F(TraitPickerTest, TheColourMenusAreNamedAfterTheirButtonsAndTheirEntriesAfterTheColours)
{
    const QStringList colours{"Pink", "Red", "Orange", "Green", "Blue", "Purple", "Gray"};
    for (const auto& [menu, name] : {std::tuple{&picker().shirt_menu(), "Shirt Color"},
                                     std::tuple{&picker().shorts_menu(), "Shorts Color"}}) {
        // Qt's query takes a pointer to a non-const object, and the picker gives its menus as
        // const. The query itself asks for no change to the menu.
        QAccessibleInterface& shown = *QAccessible::queryAccessibleInterface(const_cast<platform::PictureMenu*>(menu));
        EXPECT_EQ(shown.role(), QAccessible::PopupMenu);
        EXPECT_EQ(shown.text(QAccessible::Name), name);
        QStringList entries;
        for (QAccessibleInterface* entry : nodes_below(shown, {QAccessible::MenuItem}))
            entries << entry->text(QAccessible::Name);
        EXPECT_EQ(entries, colours) << name;
    }
}

// Top to bottom, so an index in this list is also the entry's index among the menu's accessible
// children.
const QStringList menu_colours{"Pink", "Red", "Orange", "Green", "Blue", "Purple", "Gray"};

// Each entry in its place below its menu, and the menu below its colour
// button, as screen readers walk the tree; the entry's own interface, the
// one its focus tells of, is that child.
TEST_F(TraitPickerTest, EveryColourEntryIsAMenuItemInItsPlaceInItsMenu)
{
    for (const auto& [menu, opener] : {std::tuple{&picker().shirt_menu(), &picker().shirt_colour_button()},
                                       std::tuple{&picker().shorts_menu(), &picker().shorts_colour_button()}}) {
        QAccessibleInterface& shown = *QAccessible::queryAccessibleInterface(const_cast<platform::PictureMenu*>(menu));
        ASSERT_TRUE(shown.parent());
        EXPECT_EQ(shown.parent()->object(), opener);
        // The menu must be the last child of its button, and the question is put both ways: the
        // index found for the menu, and the child found at that index.
        EXPECT_EQ(shown.parent()->indexOfChild(&shown), shown.parent()->childCount() - 1);
        EXPECT_EQ(shown.parent()->child(shown.parent()->childCount() - 1), &shown);
        ASSERT_EQ(shown.childCount(), 7);
        for (int i = 0; i < 7; ++i) {
            QToolButton* button = entry(*menu, menu_colours[i]);
            ASSERT_TRUE(button);
            QAccessibleInterface* child = shown.child(i);
            ASSERT_TRUE(child) << menu_colours[i].toStdString();
            // Compares the pointers themselves. Reaching an entry through the tree and asking for
            // its widget's interface must give one object, otherwise a focus event would speak of
            // a node that the menu does not list.
            EXPECT_EQ(child, QAccessible::queryAccessibleInterface(button)) << menu_colours[i].toStdString();
            EXPECT_EQ(child->role(), QAccessible::MenuItem);
            EXPECT_EQ(child->text(QAccessible::Name), menu_colours[i]);
            ASSERT_TRUE(child->parent());
            EXPECT_EQ(child->parent()->object(), menu);
            // Going up to the parent and back has to give the same index i that led down to the
            // child.
            EXPECT_EQ(child->parent()->indexOfChild(child), i) << menu_colours[i].toStdString();
        }
    }
}

// A press opens a colour menu; then only the keyboard: each arrow moves the
// focus to the entry it reaches, and screen readers are told of that entry,
// a menu item in its place, as Orca needs to speak it.
TEST_F(TraitPickerTest, TheArrowsWalkAColourMenuTellingScreenReadersOfEachEntry)
{
    // Keyboard focus depends on an active window, and the window system may grant that late, so
    // the test waits and stops if it does not happen.
    editor->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor->window()));
    struct Step {
        Qt::Key key;
        int reached;
    };
    // The first Down enters the menu at index 0, so seven of them reach index 6, Gray. Five Ups
    // then lead back to index 1, Red, which is the entry that Return chooses after the loop.
    const Step walk[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 3},
                         {Qt::Key_Down, 4}, {Qt::Key_Down, 5}, {Qt::Key_Down, 6}, {Qt::Key_Up, 5},
                         {Qt::Key_Up, 4},   {Qt::Key_Up, 3},   {Qt::Key_Up, 2},   {Qt::Key_Up, 1}};
    struct Menu {
        QToolButton& button;
        const platform::PictureMenu& menu;
        const char* key;
    };
    for (const Menu& m : {Menu{picker().shirt_colour_button(), picker().shirt_menu(), "shirt"},
                          Menu{picker().shorts_colour_button(), picker().shorts_menu(), "shorts"}}) {
        QTest::mousePress(&m.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The release comes while the menu is open and must not close it, since the keys that
        // follow need it visible.
        QTest::mouseRelease(&m.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(m.menu.isVisible());
        for (const Step& step : walk) {
            // A new recorder for each key, so that `last` cannot return the focus event of an
            // earlier step.
            const test_support::AccessibilityEvents events;
            // The keys go to the menu's own window, not to the editor's, and the menu has to be
            // showing by then. The focus is checked straight afterwards.
            QTest::keyClick(m.menu.windowHandle(), step.key);
            const QString& colour = menu_colours[step.reached];
            EXPECT_EQ(QApplication::focusWidget(), entry(m.menu, colour)) << m.key << " " << colour.toStdString();
            const test_support::AccessibilityEvent* told = events.last(QAccessible::Focus);
            ASSERT_TRUE(told) << m.key << " " << colour.toStdString();
            EXPECT_EQ(told->object, entry(m.menu, colour));
            EXPECT_EQ(told->role, QAccessible::MenuItem);
            EXPECT_EQ(told->name, colour);
            EXPECT_EQ(told->parent, &m.menu);
            // The index that the event reports has to be the entry's place in the menu, 0 for Pink
            // to 6 for Gray.
            EXPECT_EQ(told->index_in_parent, step.reached) << m.key << " " << colour.toStdString();
        }
        compositions = 0;
        QTest::keyClick(m.menu.windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(m.menu.isVisible());
        // The walk ended on index 1, so Return sets "red" for the shirt and then for the shorts,
        // with one composition each.
        EXPECT_EQ(editor->character_traits().at(m.key), "red");
        EXPECT_EQ(compositions, 1);
    }
}

// Return and Space choose the entry that the arrows reached; Escape closes
// the menu and changes nothing.
TEST_F(TraitPickerTest, TheKeysChooseTheEntryReachedOrCloseTheMenu)
{
    editor->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor->window()));
    struct Case {
        QToolButton& button;
        const platform::PictureMenu& menu;
        // Number of Down presses before the final key. As the first press lands on index 0, 3
        // presses reach index 2, Orange, and 7 reach index 6, Gray.
        int downs;
        Qt::Key key;
        const char* trait;
        const char* value;  // nullptr: nothing changes
    };
    // The cases build on each other: Escape comes after a colour was chosen for the same trait, so
    // the shirt must still be "orange" and the shorts "gray" at the end.
    const Case cases[] = {
        {picker().shirt_colour_button(), picker().shirt_menu(), 3, Qt::Key_Space, "shirt", "orange"},
        {picker().shorts_colour_button(), picker().shorts_menu(), 7, Qt::Key_Return, "shorts", "gray"},
        {picker().shirt_colour_button(), picker().shirt_menu(), 2, Qt::Key_Escape, "shirt", nullptr},
        {picker().shorts_colour_button(), picker().shorts_menu(), 5, Qt::Key_Escape, "shorts", nullptr},
    };
    for (const Case& c : cases) {
        // A copy, so that it keeps the old value to compare with even if the key changes the
        // trait.
        const std::string before = editor->character_traits().at(c.trait);
        QTest::mousePress(&c.button, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(&c.button, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(c.menu.isVisible());
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(c.menu.windowHandle(), Qt::Key_Down);
        // Cleared after the arrows, so the count covers the closing key alone: 1 for a choice, 0
        // for Escape.
        compositions = 0;
        QTest::keyClick(c.menu.windowHandle(), c.key);
        QApplication::processEvents();
        EXPECT_FALSE(c.menu.isVisible()) << c.trait << " " << c.key;
        EXPECT_EQ(editor->character_traits().at(c.trait), c.value ? c.value : before) << c.trait << " " << c.key;
        EXPECT_EQ(compositions, c.value ? 1 : 0) << c.trait << " " << c.key;
    }
}

TEST_F(TraitPickerTest, ThePreviewIsAnImageThatSaysTheFigureAfterEveryChoice)
{
    const std::vector<QAccessibleInterface*> images = nodes_below(window_node(*editor), {QAccessible::Graphic});
    // Exactly one image in the tree: the thumbnails on the buttons must not appear as images of
    // their own.
    ASSERT_EQ(images.size(), 1u);
    QAccessibleInterface& preview = *images[0];
    EXPECT_EQ(preview.object(), &editor->canvas());
    EXPECT_EQ(preview.text(QAccessible::Name), "Character");
    // The starting figure. No shirt logo is mentioned while there is no shirt to carry it.
    EXPECT_EQ(preview.text(QAccessible::Description), "Hair: None, Face: Happy, Shirt: None, Shorts: None");

    struct Step {
        const Scrollbarframe& (*strip)(const dollwick::TraitPicker&);
        const char* button;
        const char* description;
    };
    // The steps add up, each starting from the figure that the last one left. Smile is chosen
    // without a shirt and goes unmentioned, shows up once the rainbow shirt is on, and drops out
    // again when the clothes are taken off.
    const Step steps[] = {
        {hair, "Blonde (Spiky)", "Hair: Blonde (Spiky), Face: Happy, Shirt: None, Shorts: None"},
        {face, "Worried", "Hair: Blonde (Spiky), Face: Worried, Shirt: None, Shorts: None"},
        {logo, "Smile", "Hair: Blonde (Spiky), Face: Worried, Shirt: None, Shorts: None"},
        {clothes, "Rainbow Shirt", "Hair: Blonde (Spiky), Face: Worried, Shirt: Rainbow Shirt, Shirt Logo: Smile, Shorts: None"},
        {clothes, "None", "Hair: Blonde (Spiky), Face: Worried, Shirt: None, Shorts: None"},
    };
    for (const Step& step : steps) {
        QTest::mouseClick(button(step.strip(picker()), step.button), Qt::LeftButton);
        // The same interface is asked again after every click, so the description has to follow
        // the figure and not stay as first read.
        EXPECT_EQ(preview.text(QAccessible::Description), step.description) << step.button;
    }
    // A colour from a menu has to reach the description as well, not just a choice from the
    // strips.
    QTest::mousePress(&picker().shorts_colour_button(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(entry(picker().shorts_menu(), "Gray"), Qt::LeftButton);
    EXPECT_EQ(preview.text(QAccessible::Description), "Hair: Blonde (Spiky), Face: Worried, Shirt: None, Shorts: Gray");
}

// Tab walks the picker's rows as they are shown, left to right and top to
// bottom, each button scrolled wholly into sight, and back to Save; Space
// chooses as a click does, except on the colour buttons, which open their
// menus on a mouse press only.
TEST_F(TraitPickerTest, TabFollowsTheRowsAndSpaceChoosesExceptOnTheColourButtons)
{
    editor->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor->window()));
    // Starting on Save makes the first Tab enter the picker at the hair strip's "None", the first
    // stop in the table.
    editor->save_button().setFocus();
    struct Stop {
        const char* text;
        const char* key;  // nullptr: Space changes nothing
        const char* value;
    };
    // The clothes strip's "None" is judged by the shorts, which are set to blue before every stop,
    // so it has something to take off.
    const Stop stops[] = {
        {"None", "hair", "bald"}, {"Brown (Long Curled)", "hair", "brown-lcurled"},
        {"Blonde (Spiky)", "hair", "blondspiky"}, {"Blonde (Long Curled)", "hair", "blonde-lcurled"},
        {"Blonde (Short Curled)", "hair", "blonde-scurled"}, {"Quiffton", "hair", "ewww"},
        {"Happy", "face", "happy"}, {"Sad", "face", "sad"}, {"Nervous", "face", "nerv"},
        {"Worried", "face", "worry"}, {"Realistic", "face", "reel"},
        {"None", "shorts", "none"}, {"Shirt Color", nullptr, nullptr}, {"Rainbow Shirt", "shirt", "rainbow"},
        {"Shorts Color", nullptr, nullptr},
        {"None", "shirtlogo", "none"}, {"Brasslark", "shirtlogo", "brasslark"}, {"Smile", "shirtlogo", "smile"},
    };
    for (const Stop& stop : stops) {
        // Sent to whichever widget has the focus, so each stop depends on the one before. That is
        // why a focus outside the picker ends the test at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* reached = qobject_cast<QToolButton*>(QApplication::focusWidget());
        ASSERT_TRUE(reached && picker().pane().isAncestorOf(reached)) << "before " << stop.text;
        EXPECT_EQ(reached->text(), stop.text);
        EXPECT_TRUE(test_support::wholly_in_sight(*reached)) << stop.text << ", in the window at its first size";
        editor->change_chartraits("shorts", "blue");
        // Comes after the shorts were set, so that change is not counted and a colour button can
        // be held to exactly 0.
        compositions = 0;
        QTest::keyClick(reached, Qt::Key_Space);
        QApplication::processEvents();
        if (stop.key) {
            EXPECT_EQ(editor->character_traits().at(stop.key), stop.value) << stop.text;
            // At least one and not exactly one, because the clothes strip's "None" composes twice,
            // for the shirt and for the shorts.
            EXPECT_GE(compositions, 1) << stop.text;
        } else {
            EXPECT_EQ(compositions, 0) << stop.text;
            EXPECT_FALSE(picker().shirt_menu().isVisible() || picker().shorts_menu().isVisible()) << stop.text;
        }
    }
    // One Tab past the last stop, the logo "Smile", closes the circle.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &editor->save_button()) << "and round again";
}

}  // namespace
