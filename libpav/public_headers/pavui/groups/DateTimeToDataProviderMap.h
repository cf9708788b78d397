// The rows of one day of a group's events: for a day text, the events (as "pav::GroupEvent"
// variants) whose day text it is, by start. An all-day event belongs to its own calendar date in
// every time zone; other events to their local date.
#ifndef PAVUI_DATETIMETODATAPROVIDERMAP_H
#define PAVUI_DATETIMETODATAPROVIDERMAP_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableMapImpl.h"
#include "pav/GroupEvent.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariant>

namespace pavui {

class DateTimeToDataProviderMap : public iface::BaseMap<QString, iface::ObservableList<QVariant>> {
public:
    using Events = iface::ObservableList<pav::GroupEvent>;
    using Rows = iface::ObservableList<QVariant>;

    explicit DateTimeToDataProviderMap(const Events& sortedEvents);

    QString className() const override { return QStringLiteral("DateTimeToDataProviderMap"); }
    Rows value(const QString& dayText) override;

    // Earlier start first, as numbers; no second key.
    static bool startsEarlier(const pav::GroupEvent& a, const pav::GroupEvent& b);
    // The start as shown: an all-day event's UTC date and time taken as local ones.
    static QDateTime shownStart(const pav::GroupEvent& event);
    // The header of the event's day ("EMMMdy").
    static QString dayText(const pav::GroupEvent& event);

private:
    Rows m_rows;
};

}  // namespace pavui

#endif
