#include "pavui/channels/ChannelPostCommentListItem.h"

#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"

namespace pavui {

ChannelPostCommentListItem::ChannelPostCommentListItem(QObject* parent) : CustomControl(parent) {
    setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///ChannelPostCommentListItem.qml")));
}

ChannelPostCommentListItem::~ChannelPostCommentListItem() = default;

void ChannelPostCommentListItem::setData(const QVariant& value) {
    if (m_update) m_update(value);
}

void ChannelPostCommentListItem::setRowProperty(const char* name, const QVariant& value) {
    if (root()) root()->setProperty(name, value);
}

void ChannelPostCommentListItem::showAvatar(const wm::rillwork::Image& picture) {
    auto* avatar = root() ? root()->findChild<wm::rillwork::ImageView*>(QStringLiteral("avatar")) : nullptr;
    if (!avatar) return;
    if (picture.isNull())
        avatar->resetImage();
    else
        avatar->setImage(picture);
}

}  // namespace pavui
