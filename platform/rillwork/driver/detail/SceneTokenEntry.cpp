// The token entry: its tokens as chips, flowing over as many lines as they need, the line the user
// types on (the query, else the hint) and under it the completions of the query, one row each with
// its picture if it has one, which a tap picks.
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

TextLook prv_chipLook() {
    TextLook look;
    look.font = look::font(24);
    look.align = Qt::AlignCenter;
    return look;
}

int prv_chipWidth(ScenePainter& painter, te::TokenData const* token, int width) {
    return std::min(width, painter.textWidth(SceneText{token->title(), false}, prv_chipLook()) + 32);
}

// Where each token's chip goes in a line width wide from the origin; the height they take.
int prv_chips(ScenePainter& painter, te::TokenEntry* entry, int width, QList<QRect>* places) {
    if (entry->tokens().isEmpty()) return 0;
    int x = 0;
    int y = st_chipGap;
    for (te::TokenData* token : entry->tokens()) {
        int const chip = prv_chipWidth(painter, token, width);
        if (x > 0 && x + chip > width) {
            x = 0;
            y += st_chipHeight + st_chipGap;
        }
        if (places) places->append(QRect(x, y, chip, st_chipHeight));
        x += chip + st_chipGap;
    }
    return y + st_chipHeight;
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
    int height = prv_chips(layout.painter(), entry, width - 2 * st_inset, nullptr) + st_lineHeight;
    for (te::TokenData const* completion : entry->completions()) height += prv_completionHeight(completion);
    return height;
}

void prv_draw(SceneLayout& layout, QObject* node, QRect const& rect) {
    auto* entry = static_cast<te::TokenEntry*>(node);
    ScenePainter& painter = layout.painter();
    bool const enabled = entry->isEnabled();
    QList<QRect> places;
    int const chips = prv_chips(painter, entry, rect.width() - 2 * st_inset, &places);
    for (int i = 0; i < places.size(); ++i) {
        te::TokenData* token = entry->tokens().at(i);
        QRect const chip = places.at(i).translated(rect.left() + st_inset, rect.top());
        QPainter& raw = painter.painter();
        raw.save();
        raw.setPen(look::accent);
        raw.setBrush(QColor(0xd6, 0xe6, 0xfa));
        raw.drawRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), st_chipHeight / 2, st_chipHeight / 2);
        raw.restore();
        layout.remember(token, chip);
        painter.text(token, chip.adjusted(12, 0, -12, 0), token->title(), prv_chipLook());
    }
    QRect const line(rect.left(), rect.top() + chips, rect.width(), st_lineHeight);
    QRect const box = line.adjusted(4, 6, -4, -6);
    painter.box(box, enabled ? Qt::white : QColor(0xf0, 0xf0, 0xf0), QColor(0xb0, 0xb0, 0xb0));
    TextLook look = layout.body();
    QString shown = entry->query();
    if (shown.isEmpty()) {
        shown = entry->hintText();
        look.color = look::grey;
    }
    if (!enabled) look.color = look::grey;
    painter.text(node, box.adjusted(14, 8, -14, -8), shown, look);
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

ControlKind tokenEntryKind() {
    return {&te::TokenEntry::staticMetaObject, prv_height, [](SceneLayout&, QObject*) { return -1; }, prv_draw};
}

}  // namespace wm::rillwork::detail
