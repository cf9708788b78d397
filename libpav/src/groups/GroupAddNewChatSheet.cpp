#include "pavui/groups/GroupAddNewChatSheet.h"

#include "pav/GroupConversationManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/RandomUtil.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

const int st_submitKey = 7;

// A decimal number drawn from the system's generator, so that another device's cookie differs.
QString newCookie() { return QString::number(pav::RandomUtil::random32() & 0x7fffffffU); }

}  // namespace

GroupAddNewChatSheet::GroupAddNewChatSheet(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                                           QString groupUri, CreatedCallback createdCallback)
    : m_services(std::move(services)),
      m_activityContext(std::move(activityContext)),
      m_groupUri(std::move(groupUri)),
      m_createdCallback(std::move(createdCallback)) {
    m_dialog = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
        QStringLiteral("asset:///GroupAddNewChatSheet.qml"), this);
    if (!m_dialog) return;
    m_topic = new SmartTextArea([](const QString&) { return false; }, textBounds::chatTopic, nullptr);
    m_topic->setObjectName(QStringLiteral("newChatTextArea"));
    m_topic->setHintText(tr("Topic of the chat"));
    if (auto* container = m_dialog->findChild<wm::rillwork::Container*>(QStringLiteral("chatTitleContainer")))
        container->add(m_topic);
    else
        m_topic->setParent(m_dialog);
    m_topic->setSubmitKey(st_submitKey);
    connect(m_topic.data(), &SmartTextArea::textChanging, this, &GroupAddNewChatSheet::onChatNameChanging);
    connect(m_topic->input(), &wm::rillwork::TextInputProperties::submitted, this,
            &GroupAddNewChatSheet::createChatClicked);
    if (auto* action = m_dialog->findChild<wm::rillwork::Button*>(QStringLiteral("actionButton")))
        connect(action, &wm::rillwork::Button::clicked, this, &GroupAddNewChatSheet::createChatClicked);
    connect(m_dialog.data(), &wm::rillwork::Dialog::closed, this, &GroupAddNewChatSheet::closed);
    m_dialog->open();
    m_topic->requestFocus();
}

GroupAddNewChatSheet::~GroupAddNewChatSheet() {
    // The owner hears of a close it asked for itself only through its own call.
    if (m_dialog) disconnect(m_dialog.data(), &wm::rillwork::Dialog::closed, nullptr, nullptr);
    close();
}

void GroupAddNewChatSheet::close() {
    if (m_dialog && m_dialog->isOpened()) m_dialog->close();
}

void GroupAddNewChatSheet::onChatNameChanging(QString textContent) {
    if (m_dialog && m_dialog->findChild<QObject*>(QStringLiteral("actionButton")))
        m_dialog->setProperty("rightButtonEnabled", !textContent.isEmpty());
}

QString GroupAddNewChatSheet::prv_refusal(const QString& topic) const {
    if (topic.isEmpty()) return tr("Enter a topic");
    const auto chats = m_services->groupManager()->groupConversationManager()->conversationsForGroup(m_groupUri);
    const QString general = tr("General Discussion");
    for (int i = 0, n = chats->size(); i < n; ++i) {
        const pav::GroupConversation chat = chats->at(i);
        if (chat.name() == topic || (chat.generalDiscussion() && topic == general))
            return tr("Chat topic already exists");
    }
    return QString();
}

void GroupAddNewChatSheet::createChatClicked() {
    PAV_USER_EVENT("createChatClicked");
    if (!m_topic) return;
    const QString topic = m_topic->text().trimmed();
    const QString refusal = prv_refusal(topic);
    if (!refusal.isEmpty()) {
        if (m_activityContext)
            m_activityContext->showSystemToast(refusal, QUrl(), wm::system::SystemUiPosition::MiddleCenter);
        return;
    }
    const QString cookie = newCookie();
    const QSharedPointer<pav::GroupConversationManager> chats = m_services->groupManager()->groupConversationManager();
    chats->startConversation(m_groupUri, topic, cookie);
    const CreatedCallback callback = m_createdCallback;
    if (callback.receiver && callback.function)
        chats->onConversationCreated(
            cookie,
            [callback](const QStringList& uris) {
                if (callback.receiver) callback.function(uris);
            },
            callback.receiver.data());
    close();
}

}  // namespace pavui
