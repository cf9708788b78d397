#include "pavui/groups/DateTimeToDataProviderMap.h"

#include "iface/FilteredList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/MapUtil.h"
#include "iface/SortedList.h"
#include "pav/MetaType.h"
#include "platform/utility/i18n/CustomDateFormatter.h"

namespace pavui {

namespace {

QVariant eventRow(const pav::GroupEvent& event) { return pav::variantOf(event); }

bool rowStartsEarlier(const QVariant& a, const QVariant& b) {
    return DateTimeToDataProviderMap::startsEarlier(iface::MapUtil::variantTo<pav::GroupEvent>(a),
                                                    iface::MapUtil::variantTo<pav::GroupEvent>(b));
}

}  // namespace

DateTimeToDataProviderMap::DateTimeToDataProviderMap(const Events& sortedEvents)
    : m_rows(iface::transform<pav::GroupEvent, QVariant>(sortedEvents, &eventRow)) {}

DateTimeToDataProviderMap::Rows DateTimeToDataProviderMap::value(const QString& dayText) {
    const Rows ofDay = iface::filter<QVariant>(m_rows, [dayText](const QVariant& row) {
        return DateTimeToDataProviderMap::dayText(iface::MapUtil::variantTo<pav::GroupEvent>(row)) == dayText;
    });
    return iface::sort<QVariant>(ofDay, &rowStartsEarlier);
}

bool DateTimeToDataProviderMap::startsEarlier(const pav::GroupEvent& a, const pav::GroupEvent& b) {
    return a.start() < b.start();
}

QDateTime DateTimeToDataProviderMap::shownStart(const pav::GroupEvent& event) {
    if (!event.allDayEvent()) return QDateTime::fromSecsSinceEpoch(event.start(), Qt::LocalTime);
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(event.start(), Qt::UTC);
    return QDateTime(utc.date(), utc.time(), Qt::LocalTime);
}

QString DateTimeToDataProviderMap::dayText(const pav::GroupEvent& event) {
    return wm::utility::i18n::CustomDateFormatter(QStringLiteral("EMMMdy")).format(shownStart(event));
}

}  // namespace pavui
