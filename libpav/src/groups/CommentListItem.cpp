#include "pavui/groups/CommentListItem.h"

#include "iface/MapUtil.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PictureComment.h"
#include "pavui/AllServices.h"
#include "pavui/CopyUtil.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {

namespace {
const int st_timeStyle = 4;
const char* const st_copyAction = "copyMessageAction";

}  // namespace

CommentListItem::CommentListItem() {
    auto* root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///PictureCommentListItem.qml"));
    setRoot(root);
    if (!root) return;
    auto* menu = new wm::rillwork::ContextMenuHandler(this);
    connect(menu, &wm::rillwork::ContextMenuHandler::populating, this, &CommentListItem::onContextMenuShowing);
    connect(menu, &wm::rillwork::ContextMenuHandler::visualStateChanged, this, &CommentListItem::onVisualStateChanged);
    setContextMenuHandler(menu);
    m_messageContainer = root->findChild<wm::rillwork::Container*>(QStringLiteral("messageContainer"));
    m_message = root->findChild<wm::rillwork::Label*>(QStringLiteral("message"));
    m_messageHighlight = root->findChild<wm::rillwork::Container*>(QStringLiteral("messageHighlight"));
}

void CommentListItem::updateContent() {
    QObject* row = root();
    if (!row) return;
    const auto comment = iface::MapUtil::variantTo<pav::PictureComment>(m_data);
    const auto contacts = m_allservices->groupManager()->groupContactManager();
    if (m_message) {
        m_message->setTextFormat(wm::rillwork::TextFormat::Plain);
        m_message->setText(comment.message());
    }
    if (auto* name = row->findChild<wm::rillwork::Label*>(QStringLiteral("contactName"))) {
        name->setTextFormat(wm::rillwork::TextFormat::Plain);
        name->setText(contacts->displayName(comment.senderUri()));
    }
    // The service sends the comment's time in milliseconds.
    if (auto* time = row->findChild<wm::rillwork::Label*>(QStringLiteral("timestamp")))
        time->setText(m_allservices->uiServices()->timestampManager()->formatRelativeTime(comment.timestamp() / 1000,
                                                                                          st_timeStyle));
    if (auto* avatar = row->findChild<wm::rillwork::ImageView*>(QStringLiteral("listCommenterAvatar"))) {
        const wm::rillwork::Image image = m_avatarLoader.load(contacts, comment.senderUri());
        if (!image.isNull()) avatar->setImage(image);
    }
    if (actionSetCount() > 0)
        if (auto* copy = findChild<wm::rillwork::ActionItem*>(QLatin1String(st_copyAction)))
            copy->setTitle(tr("Copy Message"));
}

void CommentListItem::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    if (actionSetCount() == 0) {
        auto* copy = new wm::rillwork::ActionItem;
        copy->setObjectName(QLatin1String(st_copyAction));
        copy->setImageSource(QUrl(QStringLiteral("asset:///images/ic_copy.png")));
        connect(copy, &wm::rillwork::ActionItem::triggered, this, &CommentListItem::onCopyMessageClicked);
        auto* set = new wm::rillwork::ActionSet;
        set->add(copy);
        addActionSet(set);
    }
    wm::rillwork::ActionSet* set = actionSetAt(0);
    auto* name = root() ? root()->findChild<wm::rillwork::Label*>(QStringLiteral("contactName")) : nullptr;
    set->setTitle(name ? name->text() : QString());
    set->setSubtitle(m_message ? m_message->text() : QString());
    if (auto* copy = findChild<wm::rillwork::ActionItem*>(QLatin1String(st_copyAction)))
        copy->setTitle(tr("Copy Comment"));
}

void CommentListItem::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) {
    PAV_USER_EVENT("onVisualStateChanged");
    if (!m_message) return;
    if (state == wm::rillwork::ContextMenuVisualState::VisibleCompact) {
        if (m_messageHighlight) m_messageHighlight->setVisible(true);
        m_message->textStyle()->setColor(wm::rillwork::Color::White);
    } else if (state == wm::rillwork::ContextMenuVisualState::Hidden) {
        if (m_messageHighlight) m_messageHighlight->setVisible(false);
        m_message->textStyle()->setColor(wm::rillwork::Color());
    }
}

void CommentListItem::onCopyMessageClicked() {
    PAV_USER_EVENT("onCopyMessageClicked");
    if (m_message) CopyUtil::copyToClipboard(m_message->text());
}

}  // namespace pavui
