#include "platform/rillwork/driver/detail/ContentFaults.h"

#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/detail/SceneFaults.h"
#include "platform/rillwork/driver/detail/SceneLayout.h"
#include "platform/system/SystemToast.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace wm::rillwork::detail {

namespace {

// Antialiased edges may stick out: a background counts as smaller from this many pixels on.
constexpr int st_slack = 2;

QString prv_quoted(QString const& text) {
    QString const one = QString(text).simplified();
    return '"' + (one.size() > 60 ? one.left(59) + QStringLiteral("…") : one) + '"';
}

QString prv_at(DrawnItem const& item) { return item.name + QStringLiteral(" at ") + rectText(item.rect); }

QRect prv_frame() { return QRect(0, 0, SceneRenderer::frameWidth, SceneRenderer::frameHeight); }

// Where a control starts is on the screen and not cut away (one squeezed to nothing may start just
// past the right or bottom edge of what it is in): it is there to be seen.
bool prv_seen(DrawnItem const& item) {
    return (item.clip & prv_frame()).adjusted(0, 0, 1, 1).contains(item.rect.topLeft());
}

// The overlay level in front: sheets, dialogs, the page (toasts come and go over all of them).
int prv_front(QList<DrawnItem> const& items) {
    int front = 0;
    for (DrawnItem const& item : items)
        if (!qobject_cast<system::SystemToast const*>(item.node)) front = std::max(front, item.layer);
    return front;
}

// Labels whose text shows nothing: no text drawn, or its ellipsis alone.
QStringList prv_labelsWithoutRoom(QList<DrawnItem> const& items) {
    QSet<QObject const*> readable;
    for (DrawnItem const& item : items)
        if (item.kind == DrawnItem::Text && !item.shown.trimmed().isEmpty() &&
            item.shown.trimmed() != QStringLiteral("…"))
            readable.insert(item.node);
    QStringList faults;
    for (DrawnItem const& item : items) {
        auto const* label = qobject_cast<Label const*>(item.node);
        if (item.kind != DrawnItem::Control || !label || !prv_seen(item)) continue;
        QString const text = SceneText::of(label->text(), label->textFormat()).plain().trimmed();
        if (text.isEmpty() || readable.contains(label)) continue;
        faults << QStringLiteral("no room: %1 holds %2 but has no room to show it").arg(prv_at(item), prv_quoted(text));
    }
    return faults;
}

// A list with no row to show, and no words on its screen that say why (a label, not a row's, that
// speaks of nothing there, of what is on its way or of all of it taken already: "No invitations",
// "Nothing is blocked.", "Loading...", "All your contacts have been added."): a reader does not know
// whether there is nothing or it is on its way. A name or a heading over the list says neither.
bool prv_showsNothing(ListView const* list) {
    QList<VisualNode*> const rows = list->rows();
    return std::none_of(rows.begin(), rows.end(), [](VisualNode const* row) {
        return !SceneLayout::hidden(row) && !qobject_cast<Header const*>(row);
    });
}

QStringList prv_silentEmptyLists(QList<DrawnItem> const& items) {
    static QRegularExpression const st_why(
        QStringLiteral("\\b(no|none|nothing|not|yet|empty|without|loading|waiting|searching|already)\\b|n't\\b|"
                       "\\ball\\b.*\\b(been|are) (added|chosen|invited)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    int const front = prv_front(items);
    bool words = false;
    for (DrawnItem const& item : items)
        words = words || (item.kind == DrawnItem::Text && item.layer == front &&
                          qobject_cast<Label const*>(item.node) && !SceneLayout::inRow(item.node) &&
                          !(item.ink & item.clip & prv_frame()).isEmpty() && st_why.match(item.shown).hasMatch());
    if (words) return {};
    QStringList faults;
    for (DrawnItem const& item : items) {
        auto const* list = qobject_cast<ListView const*>(item.node);
        if (item.kind != DrawnItem::Control || !list || item.layer != front || !prv_seen(item)) continue;
        if (prv_showsNothing(list))
            faults
                << QStringLiteral("empty list: %1 shows no row and nothing on its screen says why").arg(prv_at(item));
    }
    return faults;
}

QStringList prv_dropDownsWithoutValue(QList<DrawnItem> const& items) {
    QStringList faults;
    for (DrawnItem const& item : items) {
        auto const* drop = qobject_cast<DropDown const*>(item.node);
        if (item.kind != DrawnItem::Control || !drop || !prv_seen(item) || drop->selectedOption()) continue;
        faults << QStringLiteral("no value: %1 shows no value%2")
                      .arg(prv_at(item), drop->count() == 0 ? QStringLiteral(" and offers none")
                                                            : QStringLiteral(" of its %1").arg(drop->count()));
    }
    return faults;
}

// The shown children of a dock after its first, when the node is that first one: what it lies under.
QList<QObject const*> prv_laidOver(QObject const* node) {
    auto const* dock = qobject_cast<Container const*>(node->parent());
    if (!dock || !qobject_cast<DockLayout const*>(dock->layout())) return {};
    QList<QObject const*> shown;
    for (int i = 0; i < dock->count(); ++i)
        if (!SceneLayout::hidden(dock->at(i))) shown << dock->at(i);
    if (shown.isEmpty() || shown.first() != node) return {};
    return shown.mid(1);
}

// The picture a dock lays first, under the children after it: it must reach round what they draw.
QStringList prv_smallBackgrounds(QList<DrawnItem> const& items) {
    QStringList faults;
    for (DrawnItem const& background : items) {
        if (background.kind != DrawnItem::Image || background.placeholder ||
            !qobject_cast<ImageView const*>(background.node))
            continue;
        QList<QObject const*> const over = prv_laidOver(background.node);
        if (over.isEmpty()) continue;
        QRect content;
        for (DrawnItem const& item : items) {
            if (item.layer != background.layer || std::none_of(over.begin(), over.end(), [&](QObject const* child) {
                    return SceneLayout::within(item.node, child);
                }))
                continue;
            if (item.kind == DrawnItem::Text)
                content |= item.ink & item.clip;
            else if (item.kind == DrawnItem::Image && !item.placeholder)
                content |= item.rect & item.clip;
        }
        QRect const drawn = background.rect & background.clip;
        if (content.isEmpty() || !content.intersects(drawn) ||
            drawn.adjusted(-st_slack, -st_slack, st_slack, st_slack).contains(content))
            continue;
        faults << QStringLiteral("small background: %1 is smaller than the content it lies behind at %2")
                      .arg(prv_at(background), rectText(content));
    }
    return faults;
}

}  // namespace

QStringList contentFaults(SceneRenderer const& renderer) {
    QList<DrawnItem> const& items = renderer.items();
    QStringList faults;
    faults += prv_labelsWithoutRoom(items);
    faults += prv_silentEmptyLists(items);
    faults += prv_dropDownsWithoutValue(items);
    faults += prv_smallBackgrounds(items);
    return faults;
}

}  // namespace wm::rillwork::detail
