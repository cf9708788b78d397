// The on-screen keyboard as the renderer draws it over the frame's bottom while it shows
// (VirtualKeyboard.h): four rows of keys, each a tap types into the field it is up for; and the check
// that it leaves in sight what a user typing needs: the field being typed with its cursor, and what
// the page commits with.
#ifndef WM_RILLWORK_DETAIL_SCENEKEYBOARD_H
#define WM_RILLWORK_DETAIL_SCENEKEYBOARD_H

#include "platform/rillwork/driver/detail/ScenePainter.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace wm::rillwork::detail {

// A key: where it lies, what it shows and what a tap on it does: the text it types, "\b" deletes
// the character before the cursor, "\n" is Enter, an empty one types nothing (Shift).
struct KeyboardKey {
    QRect rect;
    QString label;
    QString types;
};

// What the renderer records the keyboard as: taps on it reach its keys and nothing under it.
QObject const* keyboardNode();
// Its keys over its area.
QList<KeyboardKey> keyboardKeys(QRect const& area);
// The key at the point, of the keyboard over the area; null when none is there.
KeyboardKey const* keyAt(QList<KeyboardKey> const& keys, QPoint const& point);
void drawKeyboard(ScenePainter& painter, QRect const& area);

// A control the page commits with (a bar's enabled action, its back, its overflow marker, a title
// bar's action) and the slot drawn for it.
struct Commit {
    QObject const* node = nullptr;
    QRect slot;
};

// While the keyboard is up for a field: the field not drawn, drawn under the keyboard or cut away by
// what holds it (where it is taller than the room above the keyboard, the line with its cursor),
// drawn without its cursor (caret: where it was drawn, null for none); each commit of its page
// drawn off the screen or under the keyboard. One line each.
QStringList keyboardFaults(QList<DrawnItem> const& items, QRect const& keyboard, QObject const* field,
                           ScenePainter::Caret const* caret, QList<Commit> const& commits);

}  // namespace wm::rillwork::detail

#endif
