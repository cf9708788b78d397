// The token entry: its tokens as chips, flowing over as many lines as they need (under the line of a
// long-pressed one, its menu: the token's name over its actions), the line the user types on (the
// query, else the hint) with the add button at its end, and under it the completions of the query,
// one row each with its picture if it has one, which a tap picks. An entry that is not editable
// shows its chips alone.
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/driver/detail/SceneKinds.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace wm::rillwork::detail {

namespace {

namespace te = wm::extensions::rillwork::tokenentry;

constexpr int st_inset = 12;
constexpr int st_chipHeight = 52;
constexpr int st_chipGap = 8;
constexpr int st_lineHeight = 84;
constexpr int st_completionHeight = 84;
constexpr int st_describedHeight = 112;
constexpr int st_picture = 64;
constexpr int st_addButton = 76;
constexpr int st_menuHeader = 56;
constexpr int st_menuRow = 80;

TextLook prv_chipLook() {
    TextLook look;
    look.font = look::font(24);
    look.align = Qt::AlignCenter;
    return look;
}

int prv_chipWidth(ScenePainter& painter, te::TokenData const* token, int width) {
    return std::min(width, painter.textWidth(SceneText{token->title(), false}, prv_chipLook()) + 32);
}

int prv_menuHeight(te::TokenEntry const* entry) {
    return entry->menuToken() ? st_menuHeader + int(entry->menu().size()) * st_menuRow + st_chipGap : 0;
}

// Where each token's chip goes in a line width wide from the origin, and where the menu of a
// long-pressed token goes (under its chip's line; null without one); the height they take.
int prv_chips(ScenePainter& painter, te::TokenEntry* entry, int width, QList<QRect>* places, QRect* menu) {
    if (entry->tokens().isEmpty()) return 0;
    int x = 0;
    int y = st_chipGap;
    int const menuHeight = prv_menuHeight(entry);
    bool menuLine = false;
    auto const endLine = [&] {
        if (!menuLine) return;
        if (menu) *menu = QRect(0, y + st_chipHeight + st_chipGap, width, menuHeight - st_chipGap);
        y += menuHeight;
        menuLine = false;
    };
    for (te::TokenData* token : entry->tokens()) {
        int const chip = prv_chipWidth(painter, token, width);
        if (x > 0 && x + chip > width) {
            endLine();
            x = 0;
            y += st_chipHeight + st_chipGap;
        }
        if (places) places->append(QRect(x, y, chip, st_chipHeight));
        menuLine = menuLine || token == entry->menuToken();
        x += chip + st_chipGap;
    }
    int const height = y + st_chipHeight;
    if (menuLine) {
        if (menu) *menu = QRect(0, height + st_chipGap, width, menuHeight - st_chipGap);
        return height + menuHeight;
    }
    return height;
}

// The long-pressed token's menu: its name, then one row per action, which a tap triggers.
void prv_menu(SceneLayout& layout, te::TokenEntry* entry, QRect const& menu) {
    ScenePainter& painter = layout.painter();
    painter.box(menu, Qt::white, look::accent);
    TextLook header = layout.body();
    header.font = look::font(22, true);
    header.color = look::grey;
    painter.text(entry, QRect(menu.left() + 24, menu.top(), menu.width() - 48, st_menuHeader),
                 entry->menuToken()->title(), header);
    int y = menu.top() + st_menuHeader;
    for (wm::rillwork::AbstractActionItem* action : entry->menu()) {
        QRect const row(menu.left() + 1, y, menu.width() - 2, st_menuRow);
        painter.painter().fillRect(QRect(row.left(), row.top(), row.width(), 1), look::line);
        layout.remember(action, row);
        painter.text(action, row.adjusted(23, 0, -23, 0), action->title(), layout.body());
        y += st_menuRow;
    }
}

int prv_completionHeight(te::TokenData const* completion) {
    return completion->description().isEmpty() ? st_completionHeight : st_describedHeight;
}

// A completion's picture at the start of its row: its image, else its file (a placeholder when
// that can't be read); where its texts begin.
int prv_picture(ScenePainter& painter, te::TokenData* completion, QRect const& row) {
    QImage image;
    if (completion->image().canConvert<Image>()) image = completion->image().value<Image>().toQImage();
    QUrl const source = completion->imageSource();
    if (image.isNull() && source.isEmpty()) return row.left() + 24;
    QRect const place(row.left() + 16, row.center().y() - st_picture / 2, st_picture, st_picture);
    if (image.isNull()) image = painter.load(source);
    if (image.isNull())
        painter.placeholder(completion, place, ScenePainter::fileOf(source));
    else
        painter.image(completion, place, image, ScenePainter::Fit::Cover, ScenePainter::fileOf(source));
    return place.right() + 17;
}

int prv_height(SceneLayout& layout, QObject* node, int width) {
    auto* entry = static_cast<te::TokenEntry*>(node);
    int height = prv_chips(layout.painter(), entry, width - 2 * st_inset, nullptr, nullptr);
    // Not editable, it shows its tokens alone.
    if (!entry->isEditable()) return height > 0 ? height + st_chipGap : 0;
    height += st_lineHeight;
    for (te::TokenData const* completion : entry->completions()) height += prv_completionHeight(completion);
    return height;
}

void prv_drawChips(SceneLayout& layout, te::TokenEntry* entry, QRect const& rect, QList<QRect> const& places,
                   QRect const& menu) {
    ScenePainter& painter = layout.painter();
    for (int i = 0; i < places.size(); ++i) {
        te::TokenData* token = entry->tokens().at(i);
        QRect const chip = places.at(i).translated(rect.left() + st_inset, rect.top());
        bool const pressed = token == entry->menuToken();
        QPainter& raw = painter.painter();
        raw.save();
        raw.setPen(look::accent);
        raw.setBrush(pressed ? look::accent : QColor(0xd6, 0xe6, 0xfa));
        raw.drawRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), st_chipHeight / 2, st_chipHeight / 2);
        raw.restore();
        layout.remember(token, chip);
        TextLook look = prv_chipLook();
        if (pressed) look.color = Qt::white;
        painter.text(token, chip.adjusted(12, 0, -12, 0), token->title(), look);
    }
    if (!menu.isNull()) prv_menu(layout, entry, menu.translated(rect.left() + st_inset, rect.top()));
}

void prv_draw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* entry = static_cast<te::TokenEntry*>(node);
    ScenePainter& painter = layout.painter();
    bool const enabled = entry->isEnabled();
    QList<QRect> places;
    QRect menu;
    int const chips = prv_chips(painter, entry, rect.width() - 2 * st_inset, &places, &menu);
    prv_drawChips(layout, entry, rect, places, menu);
    if (!entry->isEditable()) return;
    QRect const line(rect.left(), rect.top() + chips, rect.width(), st_lineHeight);
    // The add button at the line's end; the box typed in takes the rest.
    QRect box = line.adjusted(4, 6, -4, -6);
    if (!SceneLayout::hidden(entry->addButton())) {
        QRect const button(line.right() - st_inset - st_addButton + 1, line.top() + (line.height() - st_addButton) / 2,
                           st_addButton, st_addButton);
        box.setRight(button.left() - 8);
        layout.draw(entry->addButton(), button);
    }
    painter.box(box, enabled ? Qt::white : QColor(0xf0, 0xf0, 0xf0), QColor(0xb0, 0xb0, 0xb0));
    // Typed, it is outlined in the accent and shows where typing goes, as a text field does.
    bool const typed = entry->isFocused();
    if (typed) {
        QPainter& raw = painter.painter();
        raw.save();
        raw.setPen(QPen(look::accent, 3));
        raw.setBrush(Qt::NoBrush);
        raw.drawRect(QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5));
        raw.restore();
    }
    TextLook look = layout.body();
    QString shown = entry->query();
    QRect const inner = box.adjusted(14, 8, -14, -8);
    // The end of a long query, where the cursor stands.
    int at = 0;
    QString const part = typed ? painter.around(inner, shown, look, false, int(shown.size()), &at) : shown;
    if (shown.isEmpty()) {
        shown = entry->hintText();
        look.color = look::grey;
    }
    if (!enabled) look.color = look::grey;
    painter.text(node, inner, part.isEmpty() ? shown : part, look);
    if (typed) painter.caret(node, inner, part, look, false, at);
    int y = line.bottom() + 1;
    for (te::TokenData* completion : entry->completions()) {
        QRect const row(rect.left(), y, rect.width(), prv_completionHeight(completion));
        y += row.height();
        layout.remember(completion, row);
        painter.painter().fillRect(QRect(row.left(), row.bottom(), row.width(), 1), look::line);
        int const left = prv_picture(painter, completion, row);
        QRect const text(left, row.top(), row.right() - 23 - left, row.height());
        if (completion->description().isEmpty()) {
            painter.text(completion, text, completion->title(), layout.body());
            continue;
        }
        painter.text(completion, QRect(text.left(), row.top() + 12, text.width(), 44), completion->title(),
                     layout.body());
        TextLook description = layout.body();
        description.font = look::font(22);
        description.color = look::grey;
        painter.text(completion, QRect(text.left(), row.top() + 58, text.width(), 40), completion->description(),
                     description);
    }
}

}  // namespace

QRect tokenEntryTyping(te::TokenEntry const* entry, QRect const& drawn) {
    if (!entry->isEditable()) return drawn;
    int height = st_lineHeight;
    for (te::TokenData const* completion : entry->completions()) height += prv_completionHeight(completion);
    return QRect(drawn.left(), drawn.bottom() + 1 - height, drawn.width(), std::min(height, drawn.height()));
}

QRect tokenEntryLine(te::TokenEntry const* entry, QRect const& drawn) {
    QRect const typing = tokenEntryTyping(entry, drawn);
    return entry->isEditable()
               ? QRect(typing.left(), typing.top(), typing.width(), std::min(st_lineHeight, typing.height()))
               : typing;
}

ControlKind tokenEntryKind() {
    return {&te::TokenEntry::staticMetaObject, prv_height, [](SceneLayout&, QObject*) { return -1; }, prv_draw};
}

}  // namespace wm::rillwork::detail
