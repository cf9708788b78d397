#include "platform/rillwork/driver/detail/SceneFaults.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"

#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QRegularExpression>

#include <algorithm>

namespace wm::rillwork::detail {

namespace {

// Antialiased edges may touch: overlaps and cuts count from two pixels on.
constexpr int st_slack = 2;

bool prv_overlap(QRect const& a, QRect const& b) {
    QRect const both = a & b;
    return both.width() > st_slack && both.height() > st_slack;
}

bool prv_inside(QRect const& inner, QRect const& outer) {
    return outer.adjusted(-st_slack, -st_slack, st_slack, st_slack).contains(inner);
}

QString prv_quoted(QString const& text) {
    QString const one = QString(text).replace('\n', ' ');
    return '"' + (one.size() > 60 ? one.left(59) + QStringLiteral("…") : one) + '"';
}

QString prv_at(DrawnItem const& item) { return item.name + QStringLiteral(" at ") + rectText(item.rect); }

// A toast sits between the title bar and the action bar of the screen in front: one drawn over a
// bar's action, the back button or the overflow marker hides what a user came to press.
QStringList prv_toastsOverBars(QList<DrawnItem> const& items) {
    QList<DrawnItem const*> toasts;
    int front = 0;
    for (DrawnItem const& item : items) {
        if (qobject_cast<system::SystemToast const*>(item.node)) {
            if (item.kind == DrawnItem::Control) toasts << &item;
        } else {
            front = std::max(front, item.layer);
        }
    }
    QStringList faults;
    for (DrawnItem const& item : items) {
        bool const onBar = qobject_cast<AbstractActionItem const*>(item.node) || qobject_cast<Page const*>(item.node);
        if (!onBar || item.layer != front || item.kind == DrawnItem::Row || item.kind == DrawnItem::Control) continue;
        for (DrawnItem const* toast : toasts)
            if (prv_overlap(toast->rect, item.rect & item.clip))
                faults << QStringLiteral("under the toast: %1 is covered by the toast %2")
                              .arg(prv_at(item),
                                   prv_quoted(static_cast<system::SystemToast const*>(toast->node)->body()));
    }
    return faults;
}

}  // namespace

QString rectText(QRect const& rect) {
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString pathText(QVariantList const& path) {
    QStringList parts;
    for (QVariant const& index : path) parts << index.toString();
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

QStringList sceneFaults(QList<DrawnItem> const& items, QRect const& frame) {
    // Tags of the markup a rich text holds; a word in angle brackets ("<None>") is plain text.
    static QRegularExpression const st_markup(
        QStringLiteral("<\\s*/?\\s*(a|b|i|u|s|p|br|hr|em|strong|small|big|font|span|div|img|html|body|head|"
                       "style|title|table|tr|td|th|ul|ol|li|h[1-6]|sub|sup|pre|center|blockquote|code)"
                       "(\\s[^<>]*)?/?\\s*>|&(amp|lt|gt|quot|apos|nbsp|#[0-9]+);"),
        QRegularExpression::CaseInsensitiveOption);
    // Emphasis written for a markdown reader ("*CA*", "**You**", "_new_"): a marker against a word
    // at each end, the markers standing apart from the words around them ("a_b_c" is a name).
    static QRegularExpression const st_emphasis(
        QStringLiteral("(^|[\\s(\\[\"'])(\\*\\*|__|\\*|_|~~|`)[^\\s*_~`](.*?[^\\s*_~`])?\\2($|[\\s)\\].,;:!?\"'])"));
    QStringList faults;
    QList<DrawnItem const*> texts;
    for (DrawnItem const& item : items) {
        if (item.kind == DrawnItem::Row && !item.shown.isEmpty())
            faults << QStringLiteral("blank row: %1 draws no text where its data has %2")
                          .arg(prv_at(item), prv_quoted(item.shown));
        else if (item.kind == DrawnItem::Row && item.blank && !qobject_cast<Header const*>(item.node))
            faults << QStringLiteral("blank row: %1 draws neither text nor picture").arg(prv_at(item));
        if (item.kind == DrawnItem::Image && item.placeholder && !item.file.isEmpty() && QFileInfo(item.file).isFile())
            faults << QStringLiteral("placeholder: %1 shows a crossed box though its image %2 exists")
                          .arg(prv_at(item), item.file);
        if (item.kind != DrawnItem::Text || item.ink.isEmpty()) continue;
        QString const shown = prv_quoted(item.shown);
        if (st_markup.match(item.shown).hasMatch() || st_emphasis.match(item.shown).hasMatch())
            faults << QStringLiteral("markup: %1 shows %2").arg(prv_at(item), shown);
        // Scrolled above or below the frame is not off the screen.
        QRect screen = frame;
        if (item.scrolls) {
            screen.setTop(std::min(screen.top(), item.ink.top()));
            screen.setBottom(std::max(screen.bottom(), item.ink.bottom()));
        }
        if (!prv_inside(item.ink, screen))
            faults << QStringLiteral("off screen: %1 shows %2 at %3").arg(prv_at(item), shown, rectText(item.ink));
        else if (!prv_inside(item.ink, item.visible))
            faults << QStringLiteral("cut: %1 shows %2 at %3 where only %4 is visible")
                          .arg(prv_at(item), shown, rectText(item.ink), rectText(item.ink & item.visible));
        texts << &item;
    }
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j) {
            DrawnItem const& a = *texts[i];
            DrawnItem const& b = *texts[j];
            // What scrolled out of its list or page is not drawn: it overlaps nothing.
            if (a.layer != b.layer || !prv_overlap(a.ink & a.clip, b.ink & b.clip)) continue;
            faults << QStringLiteral("overlap: texts %1 of %2 and %3 of %4")
                          .arg(prv_quoted(a.shown), prv_at(a), prv_quoted(b.shown), prv_at(b));
        }
    // Controls placed by one stack, in the order drawn.
    QHash<QPair<quintptr, int>, QList<DrawnItem const*>> groups;
    QList<QPair<quintptr, int>> order;
    for (DrawnItem const& item : items) {
        if (item.kind != DrawnItem::Control || !item.group) continue;
        auto const key = qMakePair(item.group, item.layer);
        if (!groups.contains(key)) order << key;
        groups[key] << &item;
    }
    for (auto const& key : order) {
        QList<DrawnItem const*> const& members = groups[key];
        for (int i = 0; i < members.size(); ++i)
            for (int j = i + 1; j < members.size(); ++j) {
                DrawnItem const& a = *members[i];
                DrawnItem const& b = *members[j];
                if (prv_overlap(a.rect & a.clip, b.rect & b.clip))
                    faults << QStringLiteral("overlap: %1 and %2").arg(prv_at(a), prv_at(b));
            }
    }
    faults += prv_toastsOverBars(items);
    return faults;
}

}  // namespace wm::rillwork::detail
