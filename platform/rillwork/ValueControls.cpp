#include "platform/rillwork/ValueControls.h"

#include <algorithm>

namespace wm::rillwork {

void ScrollView::setContent(Control* content) {
    if (content == m_content) return;
    if (m_content && m_content->parent() == this) delete m_content.data();
    if (content) content->setParent(this);
    m_content = content;
    screenChanged();
}

namespace {

// The wheel's place after that many steps on a wheel of that many places, from one.
int prv_around(int at, int steps, int places, int from = 1) {
    int const index = ((at - from + steps) % places + places) % places;
    return index + from;
}

}  // namespace

QDateTime DateTimePicker::turned(QDateTime const& from, int part, int steps) {
    QDate date = from.date();
    QTime time = from.time();
    // A wheel goes round within its own part; the day stays within its month.
    auto const dated = [](int year, int month, int day) {
        return QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
    };
    switch (part) {
    case Year: date = dated(date.year() + steps, date.month(), date.day()); break;
    case Month: date = dated(date.year(), prv_around(date.month(), steps, 12), date.day()); break;
    case Day: date = QDate(date.year(), date.month(), prv_around(date.day(), steps, date.daysInMonth())); break;
    case Hour: time = QTime(prv_around(time.hour(), steps, 24, 0), time.minute()); break;
    case Minute: time = QTime(time.hour(), prv_around(time.minute(), steps, 60, 0)); break;
    default: return from;
    }
    return QDateTime(date, time, from.timeSpec());
}

void ScrollView::scrollToPoint(float x, float y) { m_position = QPointF(std::max(0.0f, x), std::max(0.0f, y)); }

namespace {

QList<QPair<QPointer<ScrollView>, QPointer<QObject const>>>& prv_asked() {
    static QList<QPair<QPointer<ScrollView>, QPointer<QObject const>>> asked;
    return asked;
}

}  // namespace

void ScrollView::bringIntoView(QObject const* node) {
    auto& asked = prv_asked();
    for (QObject* at = node ? node->parent() : nullptr; at; at = at->parent())
        if (auto* view = qobject_cast<ScrollView*>(at)) {
            // The newest ask of a view holds.
            asked.erase(
                std::remove_if(asked.begin(), asked.end(), [view](auto const& each) { return each.first == view; }),
                asked.end());
            asked.append({view, node});
        }
}

QList<QPair<QPointer<ScrollView>, QPointer<QObject const>>> ScrollView::takeBroughtIntoView() {
    auto taken = prv_asked();
    prv_asked().clear();
    return taken;
}

}  // namespace wm::rillwork
