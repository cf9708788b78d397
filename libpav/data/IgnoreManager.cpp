#include "pav/IgnoreManager.h"

namespace pav {

namespace {

const QString st_listType = QStringLiteral("ignore");

}  // namespace

IgnoreManager::IgnoreManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)), m_ignoredUsers([this] { return createIgnoreList(); }) {}

IgnoreManager::~IgnoreManager() = default;

IgnoreManager::List::Handle IgnoreManager::createIgnoreList() {
    return List::create(m_multiplexer, BasicJsonAdapter<QString>::create(), st_listType, QString(), true);
}

IgnoreManager::List::Handle IgnoreManager::ignoredUsers() { return m_ignoredUsers.get(); }

bool IgnoreManager::isLoading() { return m_ignoredUsers.lookup()->isLoading(); }

bool IgnoreManager::isIgnored(const QString& userUri) { return m_ignoredUsers.lookup()->contains(userUri) == 0; }

void IgnoreManager::unignore(const QString& userUri) {
    const QSharedPointer<JsonWriter> request = Requests::make("requestListRemove");
    if (const QSharedPointer<JsonWriter> elements = request->addChild(QStringLiteral("elements"), JsonWriter::Array))
        BasicJsonAdapter<QString>().toJson(userUri, elements);
    detail::sendListRequest(*m_multiplexer->pipe(), request, st_listType, QString());
}

}  // namespace pav
