#include "pavui/groups/ListCommentListItem.h"

#include "iface/MapUtil.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupListComment.h"
#include "pav/GroupManager.h"
#include "pav/MetaType.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QDateTime>

namespace pavui {

namespace {
const int st_styleToday = 4;
const int st_styleEarlier = 3;
}  // namespace

ListCommentListItem::ListCommentListItem() {
    setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///PictureCommentListItem.qml")));
}

void ListCommentListItem::updateContent() {
    QObject* row = root();
    if (!row) return;
    const auto comment = iface::MapUtil::variantTo<pav::GroupListComment>(m_data);
    const auto contacts = m_allservices->groupManager()->groupContactManager();
    if (auto* message = row->findChild<wm::rillwork::Label*>(QStringLiteral("message"))) {
        message->setTextFormat(wm::rillwork::TextFormat::Plain);
        message->setText(comment.message());
    }
    if (auto* name = row->findChild<wm::rillwork::Label*>(QStringLiteral("contactName"))) {
        name->setTextFormat(wm::rillwork::TextFormat::Plain);
        name->setText(contacts->displayName(comment.senderUri()));
    }
    if (auto* time = row->findChild<wm::rillwork::Label*>(QStringLiteral("timestamp"))) {
        const qint64 seconds = comment.timestamp().toLongLong();
        const QDateTime when = QDateTime::fromSecsSinceEpoch(seconds);
        const int style = QDateTime::currentDateTime().daysTo(when) == 0 ? st_styleToday : st_styleEarlier;
        time->setText(m_allservices->uiServices()->timestampManager()->formatRelativeTime(seconds, style));
    }
    if (auto* avatar = row->findChild<wm::rillwork::ImageView*>(QStringLiteral("listCommenterAvatar"))) {
        const wm::rillwork::Image image = m_avatarLoader.load(contacts, comment.senderUri());
        if (!image.isNull()) avatar->setImage(image);
    }
}

}  // namespace pavui
