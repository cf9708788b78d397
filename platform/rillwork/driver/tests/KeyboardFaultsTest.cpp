// What the layout check wants in sight while the keyboard is up for a field: the field drawn, with
// its cursor, above the keyboard (of one taller than its room, the line typed on), and what the page
// commits with (its bar's enabled actions, its back) drawn above the keyboard. Each lapse is named.
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/detail/SceneKeyboard.h"

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

QRect const st_keyboard(0, 768, 720, 512);
QRect const st_frame(0, 0, 720, 1280);

detail::DrawnItem drawn(QObject const* node, QString const& name, QRect const& rect, QRect const& clip = st_frame) {
    detail::DrawnItem item;
    item.node = node;
    item.name = name;
    item.rect = rect;
    item.clip = clip;
    return item;
}

TEST(KeyboardFaultsTest, EachLapseOfWhatTypingNeedsInSightIsNamed) {
    TextArea field;
    ActionItem send;
    ActionItem back;
    detail::ScenePainter::Caret const caret{QRect(20, 700, 3, 34), st_frame};
    detail::DrawnItem const shown = drawn(&field, "TextArea \"input\"", QRect(0, 680, 720, 80));
    struct Case {
        char const* name;
        QList<detail::DrawnItem> items;
        bool withCaret;
        QList<detail::Commit> commits;
        QStringList faults;
    } const cases[] = {
        {"all in sight", {shown}, true, {{&send, QRect(300, 664, 200, 104)}}, {}},
        {"the page's Send under the keyboard",
         {shown, drawn(&send, "ActionItem \"sendMessage\" [Send]", QRect(300, 1176, 200, 104))},
         true,
         {{&send, QRect(300, 1176, 200, 104)}, {&back, QRect(0, 700, 120, 60)}},
         {"under the keyboard: ActionItem \"sendMessage\" [Send] at 300,1176 200x104, what the page being typed "
          "commits with, is not seen above the keyboard at 0,768 720x512"}},
        {"the field not drawn",
         {},
         true,
         {},
         {"not drawn: TextArea, being typed (the keyboard is up for it), is not drawn"}},
        {"the field drawing no cursor",
         {shown},
         false,
         {},
         {"no cursor: TextArea \"input\", being typed, draws no cursor"}},
        {"the field under the keyboard",
         {drawn(&field, "TextArea \"input\"", QRect(0, 900, 720, 80))},
         true,
         {},
         {"under the keyboard: TextArea \"input\" at 0,900 720x80, being typed, is not all seen above the keyboard "
          "at 0,768 720x512 (seen: 0,900 720x80)"}},
        // Taller than the room above the keyboard, its line typed on shows: no fault.
        {"a tall field typed on a line in sight",
         {drawn(&field, "TextArea \"input\"", QRect(0, -2000, 720, 2760))},
         true,
         {},
         {}},
    };
    for (Case const& c : cases) {
        QStringList const faults =
            detail::keyboardFaults(c.items, st_keyboard, &field, c.withCaret ? &caret : nullptr, c.commits);
        EXPECT_EQ(faults, c.faults) << c.name;
    }
    // A list's field scrolled away is not drawn: a swipe brings it back.
    ListView list;
    auto* listed = new TextField(&list);
    EXPECT_EQ(detail::keyboardFaults({}, st_keyboard, listed, &caret, {}), QStringList());
    // Wholly cut away by what holds it (a list's head scrolled under the title bar), its cursor with
    // it: a swipe brings it back.
    detail::ScenePainter::Caret const away{QRect(47, -52, 3, 33), QRect()};
    EXPECT_EQ(detail::keyboardFaults({drawn(&field, "TextArea \"input\"", QRect(0, -66, 720, 102), QRect())},
                                     st_keyboard, &field, &away, {}),
              QStringList());
    // The line typed on of a tall field, under the keyboard.
    detail::ScenePainter::Caret const low{QRect(20, 1000, 3, 34), st_frame};
    QStringList const faults = detail::keyboardFaults({drawn(&field, "TextArea \"input\"", QRect(0, -1000, 720, 2060))},
                                                      st_keyboard, &field, &low, {});
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().startsWith("under the keyboard: the line typed on in TextArea \"input\""))
        << faults.first().toStdString();
}

}  // namespace
