#include "platform/rillwork/driver/detail/SceneKeyboard.h"

#include "platform/rillwork/ListView.h"
#include "platform/rillwork/driver/detail/SceneFaults.h"
#include "platform/rillwork/driver/detail/SceneKinds.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QPainter>

#include <algorithm>

namespace wm::rillwork::detail {

namespace {

// Each row's keys, as labels; the typed text is the label but for the keys named here.
QStringList const st_rows[] = {
    QStringList{"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"},
    QStringList{"a", "s", "d", "f", "g", "h", "j", "k", "l"},
    QStringList{"⇧", "z", "x", "c", "v", "b", "n", "m", "⌫"},
    QStringList{",", "space", ".", "⏎"},
};
// How many key widths a key of the bottom row takes, the rest one.
int prv_span(QString const& label) {
    return label == QStringLiteral("space") ? 6 : label == QStringLiteral("⏎") ? 2 : 1;
}

QString prv_types(QString const& label) {
    if (label == QStringLiteral("space")) return QStringLiteral(" ");
    if (label == QStringLiteral("⌫")) return QStringLiteral("\b");
    if (label == QStringLiteral("⏎")) return QStringLiteral("\n");
    if (label == QStringLiteral("⇧")) return QString();
    return label;
}

constexpr int st_slack = 2;

}  // namespace

QObject const* keyboardNode() {
    static QObject* const st_keyboard = [] {
        auto* keyboard = new QObject;
        keyboard->setObjectName(QStringLiteral("virtualKeyboard"));
        return keyboard;
    }();
    return st_keyboard;
}

QList<KeyboardKey> keyboardKeys(QRect const& area) {
    QList<KeyboardKey> keys;
    int const rows = int(std::size(st_rows));
    int const rowHeight = area.height() / rows;
    // Ten keys make a full row.
    int const unit = (area.width() - 16) / 10;
    for (int row = 0; row < rows; ++row) {
        int units = 0;
        for (QString const& label : st_rows[row]) units += prv_span(label);
        int x = area.left() + (area.width() - units * unit) / 2;
        for (QString const& label : st_rows[row]) {
            int const width = prv_span(label) * unit;
            keys.append({QRect(x, area.top() + row * rowHeight, width, rowHeight), label, prv_types(label)});
            x += width;
        }
    }
    return keys;
}

KeyboardKey const* keyAt(QList<KeyboardKey> const& keys, QPoint const& point) {
    for (KeyboardKey const& key : keys)
        if (key.rect.contains(point)) return &key;
    return nullptr;
}

void drawKeyboard(ScenePainter& scene, QRect const& area) {
    scene.box(area, look::bar, look::bar);
    QPainter& painter = scene.painter();
    painter.save();
    painter.setFont(look::font(34));
    for (KeyboardKey const& key : keyboardKeys(area)) {
        QRect const cap = key.rect.adjusted(4, 6, -4, -6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x55, 0x55, 0x55));
        painter.drawRoundedRect(cap, 6, 6);
        painter.setPen(Qt::white);
        painter.setFont(look::font(key.label.size() > 1 ? 24 : 34));
        painter.drawText(cap, Qt::AlignCenter, key.label);
    }
    painter.restore();
}

QStringList keyboardFaults(QList<DrawnItem> const& items, QRect const& keyboard, QObject const* field,
                           ScenePainter::Caret const* caret, QList<Commit> const& commits) {
    if (!field || keyboard.isEmpty()) return {};
    QStringList faults;
    QRect const screen(0, 0, keyboard.width(), keyboard.bottom() + 1);
    auto const nameOf = [&items](QObject const* node) {
        for (DrawnItem const& item : items)
            if (item.node == node && !item.name.isEmpty()) return item.name;
        return QString::fromLatin1(node->metaObject()->className()).section(QStringLiteral("::"), -1) +
               (node->objectName().isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(node->objectName()));
    };
    // What the page commits with stays in reach.
    for (Commit const& commit : commits)
        if (commit.slot.intersects(keyboard) || !screen.contains(commit.slot))
            faults << QStringLiteral(
                          "under the keyboard: %1 at %2, what the page being typed commits with, is not "
                          "seen above the keyboard at %3")
                          .arg(nameOf(commit.node), rectText(commit.slot), rectText(keyboard));
    DrawnItem const* drawn = nullptr;
    for (DrawnItem const& item : items)
        if (item.node == field && item.kind == DrawnItem::Control && !item.rect.isEmpty()) drawn = &item;
    if (!drawn) {
        // A list draws only what is near where it is scrolled to: a field of it (its leading visual,
        // a row) scrolled away is a swipe from sight.
        for (QObject const* at = field->parent(); at; at = at->parent())
            if (qobject_cast<ListView const*>(at)) return faults;
        return faults << QStringLiteral("not drawn: %1, being typed (the keyboard is up for it), is not drawn")
                             .arg(nameOf(field));
    }
    DrawnItem const& item = *drawn;
    // Scrolled wholly out of the view that holds it (the user swiped to another control) it is not
    // under the keyboard: a swipe brings it back.
    QRect const seen = item.rect & item.clip;
    if (seen.isEmpty() || item.rect.bottom() < item.clip.top() || item.rect.top() > item.clip.bottom()) return faults;
    if (!caret) faults << QStringLiteral("no cursor: %1, being typed, draws no cursor").arg(item.name);
    // Of a recipients field, what must show is the line typed on and its completions: its tokens
    // above may fill more than a screen.
    QRect typed = item.rect;
    if (auto const* entry = qobject_cast<wm::extensions::rillwork::tokenentry::TokenEntry const*>(field))
        typed = tokenEntryTyping(entry, item.rect);
    // Taller than the room what holds it leaves above the keyboard, it shows the line typed on.
    int const room = std::min(item.clip.bottom(), keyboard.top() - 1) - std::max(item.clip.top(), 0) + 1;
    if (typed.height() > room + st_slack && caret) {
        QRect const line = caret->rect;
        if (line.bottom() > keyboard.top() + st_slack || (line & caret->clip).height() < line.height() - st_slack)
            faults << QStringLiteral(
                          "under the keyboard: the line typed on in %1 at %2, taller than the room above "
                          "the keyboard at %3, is not seen (its cursor at %4, seen: %5)")
                          .arg(item.name, rectText(item.rect), rectText(keyboard), rectText(line), rectText(seen));
        return faults;
    }
    if (typed.bottom() > keyboard.top() + st_slack || (typed & item.clip).height() < typed.height() - st_slack)
        faults << QStringLiteral(
                      "under the keyboard: %1 at %2, being typed, is not all seen above the keyboard "
                      "at %3 (seen: %4)")
                      .arg(item.name, rectText(item.rect), rectText(keyboard), rectText(seen));
    return faults;
}

}  // namespace wm::rillwork::detail
