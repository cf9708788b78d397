#include "pav/GroupEventsManager.h"

#include "pav/GroupEventJsonAdapter.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QDateTime>
#include <QtCore/QUrlQuery>
#include <QtCore/QVariantMap>

#include <memory>

namespace pav {

namespace {

const QString st_account = QStringLiteral("31");
const QString st_calendarType = QStringLiteral("text/calendar");

// Nobody waits for the reply: it goes when it finished.
void invoke(wm::system::InvokeManager& invokeManager, const QString& target, const char* action,
            const QByteArray& data) {
    wm::system::InvokeRequest request;
    request.setTarget(target);
    request.setAction(QString::fromLatin1(action));
    request.setMimeType(st_calendarType);
    request.setData(data);
    wm::system::InvokeReply* const reply = invokeManager.invoke(request);
    if (!reply) return;
    if (reply->isFinished())
        reply->deleteLater();
    else
        QObject::connect(reply, &wm::system::InvokeReply::finished, reply, &QObject::deleteLater);
}

}  // namespace

GroupEventsManager::GroupEventsManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_events([lists = m_multiplexer](const QString& groupUri) {
          return EventList::create(lists, EventList::Adapter(new GroupEventJsonAdapter),
                                   QStringLiteral("groupEventsUpcoming"), groupUri, true);
      }) {}

GroupEventsManager::~GroupEventsManager() = default;

GroupEventsManager::EventList::Handle GroupEventsManager::events(const QString& groupUri) {
    return m_events.get(groupUri);
}

GroupEvent GroupEventsManager::event(const QString& groupUri, const QString& eventUri) {
    return events(groupUri)->valueForKey(eventUri.toLower());
}

void GroupEventsManager::clearSplatEvent(const QString& groupUri, const QString& eventUri) {
    m_requests.sendOwn("groupClearSplatEventUpcoming", {{"groupUri", groupUri}, {"eventUpcomingUri", eventUri}});
}

void GroupEventsManager::openCalendar(const QString& groupUri) { openGroupCalendar(m_invokeManager, groupUri); }

void GroupEventsManager::openEvent(const GroupEvent& event) { openGroupEvent(m_invokeManager, event); }

void GroupEventsManager::addEvent(const QString& groupUri) { createGroupEvent(m_invokeManager, groupUri); }

void openGroupCalendar(wm::system::InvokeManager& invokeManager, const QString& groupUri) {
    QUrlQuery query;
    // Every character outside the unreserved ones is encoded, so a URI holding "&", "=", "+" or
    // "%" comes back as it was.
    query.addQueryItem(QStringLiteral("calendars"),
                       QString::fromLatin1(QUrl::toPercentEncoding(st_account + QLatin1Char('-') + groupUri)));
    invoke(invokeManager, QString(), "wm.calendar.OPEN", query.toString(QUrl::FullyEncoded).toLatin1());
}

void openGroupEvent(wm::system::InvokeManager& invokeManager, const GroupEvent& event) {
    QVariantMap data{{QStringLiteral("accountId"), st_account},
                     {QStringLiteral("type"), QStringLiteral("event")},
                     {QStringLiteral("guid"), event.parentUri()}};
    if (event.recurring())
        data.insert(QStringLiteral("start"), QDateTime::fromSecsSinceEpoch(event.recurrenceId(), Qt::LocalTime)
                                                 .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    invoke(invokeManager, QStringLiteral("sys.pim.calendar.viewer.ics"), "wm.action.OPEN", wm::PpsObject::encode(data));
}

void createGroupEvent(wm::system::InvokeManager& invokeManager, const QString& groupUri) {
    const QVariantMap data{{QStringLiteral("accountId"), st_account}, {QStringLiteral("syncId"), groupUri}};
    invoke(invokeManager, QStringLiteral("sys.pim.calendar.viewer.eventcreate"), "wm.action.CREATE",
           wm::PpsObject::encode(data));
}

}  // namespace pav
