#include "platform/rillwork/driver/detail/SceneKeyboard.h"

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

QStringList keyboardFaults(QList<DrawnItem> const& items, QRect const& keyboard, QObject const* field) {
    if (!field || keyboard.isEmpty()) return {};
    for (DrawnItem const& item : items) {
        if (item.node != field || item.kind != DrawnItem::Control || item.rect.isEmpty()) continue;
        QRect const seen = item.rect & item.clip;
        // Scrolled wholly out of the view that holds it (the user swiped to another control) it is
        // not under the keyboard: a swipe brings it back.
        if (item.rect.bottom() < item.clip.top() || item.rect.top() > item.clip.bottom()) return {};
        // Of a recipients field, what must show is the line typed on and its completions: its tokens
        // above may fill more than a screen. Completions more than the room above the keyboard holds
        // go on under it, a swipe away: the line typed on must show.
        QRect typed = item.rect;
        if (auto const* entry = qobject_cast<wm::extensions::rillwork::tokenentry::TokenEntry const*>(field)) {
            typed = tokenEntryTyping(entry, item.rect);
            int const room = std::min(item.clip.bottom(), keyboard.top() - 1) - item.clip.top() + 1;
            if (typed.height() > room) typed = tokenEntryLine(entry, item.rect);
        }
        if (typed.bottom() > keyboard.top() + st_slack || (typed & item.clip).height() < typed.height() - st_slack)
            return {QStringLiteral("under the keyboard: %1 at %2, being typed, is not all seen above the keyboard "
                                   "at %3 (seen: %4)")
                        .arg(item.name, rectText(item.rect), rectText(keyboard), rectText(seen))};
        return {};
    }
    return {};
}

}  // namespace wm::rillwork::detail
