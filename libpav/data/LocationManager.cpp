#include "pav/LocationManager.h"

#include "pav/LocationJsonAdapter.h"
#include "pav/RandomUtil.h"

namespace pav {

LocationManager::LocationManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_locations([this] { return createLocationList(); }) {}

LocationManager::List::Handle LocationManager::createLocationList() {
    return List::create(m_multiplexer, LocationJsonAdapter::create(), QStringLiteral("location"), QString(), true);
}

LocationManager::List::Handle LocationManager::locations() { return m_locations.get(); }

Location LocationManager::location(const QString& id) { return m_locations.lookup()->valueForKey(id); }

QString LocationManager::addLocation(const Location& location) {
    const QString uiId = QString::number(RandomUtil::random64());
    Location shared = location;
    shared.setUiId(uiId);
    const QSharedPointer<JsonWriter> request = Requests::make("requestListAdd");
    request->addAttribute(QStringLiteral("type"), QStringLiteral("location"));
    if (const QSharedPointer<JsonWriter> elements = request->addChild(QStringLiteral("elements"), JsonWriter::Array))
        LocationJsonAdapter().toJson(shared, elements);
    m_requests.send(request);
    return uiId;
}

void LocationManager::sendLocation(const QStringList& userUris, const QString& uiId) {
    const QSharedPointer<JsonWriter> request = Requests::make("locationSend");
    request->addAttribute(QStringLiteral("uiId"), uiId);
    if (const QSharedPointer<JsonWriter> to = request->addChild(QStringLiteral("to"), JsonWriter::Array))
        for (const QString& uri : userUris) to->addAttribute(QString(), uri);
    m_requests.send(request);
}

void LocationManager::shareLocation(const QStringList& userUris, const Location& location) {
    sendLocation(userUris, addLocation(location));
}

}  // namespace pav
