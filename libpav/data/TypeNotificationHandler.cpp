#include "pav/TypeNotificationHandler.h"

namespace pav {

namespace {

int st_testExpiry = 0;

}  // namespace

TypeNotificationHandler::TypeNotificationHandler()
    : m_typingSets([this](const QString& uri) { return createTypingSet(uri); }) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TypeNotificationHandler::timerCompleted);
}

void TypeNotificationHandler::setTestExpiry(int ms) { st_testExpiry = ms; }

TypeNotificationHandler::TypingUsers TypeNotificationHandler::typingUsers(const QString& conversationUri) {
    return TypingUsers(m_typingSets.get(conversationUri).data());
}

QExplicitlySharedDataPointer<TypeNotificationHandler::TypingSet> TypeNotificationHandler::createTypingSet(
    const QString&) {
    return QExplicitlySharedDataPointer<TypingSet>(new TypingSet);
}

void TypeNotificationHandler::onTypingNotification(QObject*, const iface::JsonReaderAttribute& payload) {
    const iface::JsonReaderNode notice = payload.toNode();
    QString conversationUri;
    QString userUri;
    bool typing = false;
    iface::JsonReaderAttribute(notice, "conversationUri").read(conversationUri);
    iface::JsonReaderAttribute(notice, "userUri").read(userUri);
    iface::JsonReaderAttribute(notice, "typing").read(typing);
    if (conversationUri.isEmpty() || userUri.isEmpty()) return;

    const auto active = m_activeSets.find(conversationUri);
    if (!typing && active != m_activeSets.end()) {
        const SetHandle set = active.value();
        set->remove(userUri);
        if (set->size() == 0) m_activeSets.remove(conversationUri);
        return;
    }
    const SetHandle set(m_typingSets.get(conversationUri).data());
    if (active == m_activeSets.end()) m_activeSets.insert(conversationUri, set);
    if (typing) {
        set->insert(userUri);
        m_timer.start(st_testExpiry > 0 ? st_testExpiry : expiryMs);
    } else {
        set->remove(userUri);
    }
}

void TypeNotificationHandler::timerCompleted() {
    for (const QString& uri : m_typingSets.keys()) m_typingSets.get(uri)->assign({});
}

}  // namespace pav
