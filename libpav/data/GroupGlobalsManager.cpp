#include "pav/GroupGlobalsManager.h"

#include "pav/GroupGlobalVarsJsonAdapter.h"

namespace pav {

GroupGlobalsManager::GroupGlobalsManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_globals(Map::create(m_multiplexer, Map::Adapter(new GroupGlobalVarsJsonAdapter), QStringLiteral("global"),
                            QString())) {}

GroupGlobalsManager::~GroupGlobalsManager() {
    m_multiplexer->pipe()->unsubscribe(this);
    m_held.clear();
    m_globals.reset();
}

QVariant GroupGlobalsManager::prv_value(const char* name) const {
    const QString key = QString::fromLatin1(name);
    auto held = m_held.constFind(key);
    // Held for the manager's life, so that a read is answered and followed.
    if (held == m_held.constEnd()) held = m_held.insert(key, m_globals->value(key));
    return held.value().get().value;
}

bool GroupGlobalsManager::serviceReady() const { return prv_value("serviceReady").toBool(); }

QString GroupGlobalsManager::selfUri() const { return prv_value("selfUri").toString(); }

int GroupGlobalsManager::maxGroupsAllowed() const { return prv_value("maxGroupsAllowed").toInt(); }

int GroupGlobalsManager::maxGroupMembersPerGroup() const { return prv_value("maxGroupMembersPerGroup").toInt(); }

int GroupGlobalsManager::maxPictureShareSize() const { return prv_value("maxPictureShareSize").toInt(); }

QVariantMap GroupGlobalsManager::unseenUpdates() const { return prv_value("unseenUpdates").toMap(); }

int GroupGlobalsManager::inviteCount() const { return unseenUpdates().value(QStringLiteral("inviteCount")).toInt(); }

bool GroupGlobalsManager::hasInvites() const { return inviteCount() != 0; }

int GroupGlobalsManager::updatesCount() const { return unseenUpdates().value(QStringLiteral("updates")).toInt(); }

void GroupGlobalsManager::clearInvitesSplat() {
    if (!hasInvites()) return;
    const QSharedPointer<JsonWriter> request = Requests::make("groupClearSplat");
    request->addAttribute(QStringLiteral("invites"), true);
    m_requests.sendOwn(request);
}

void GroupGlobalsManager::clearUpdatesSplat() {
    if (updatesCount() > 0) m_requests.sendOwn("groupClearSplatUpdate", {});
}

void GroupGlobalsManager::clearChatsSplat() {
    if (!unseenUpdates().value(QStringLiteral("chats")).toBool()) return;
    const QSharedPointer<JsonWriter> request = Requests::make("groupClearSplat");
    request->addAttribute(QStringLiteral("chats"), true);
    m_requests.sendOwn(request);
}

}  // namespace pav
