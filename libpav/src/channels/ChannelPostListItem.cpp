#include "pavui/channels/ChannelPostListItem.h"

#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/wm/device/DeviceInfo.h"

namespace pavui {

ChannelPostListItem::ChannelPostListItem(QSharedPointer<pav::ChannelManager> channelManager, QObject* parent)
    : CustomControl(parent), m_channelManager(std::move(channelManager)) {
    auto* root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///ChannelPostListItem.qml"));
    setRoot(root);
    if (!root) return;
    const struct {
        const char* name;
        void (ChannelPostListItem::*slot)();
    } buttons[] = {{"hypeButton", &ChannelPostListItem::handleHypeClicked},
                   {"commentButton", &ChannelPostListItem::handleCommentClicked}};
    for (const auto& b : buttons)
        if (auto* button = root->findChild<wm::rillwork::ImageButton*>(QLatin1String(b.name)))
            connect(button, &wm::rillwork::ImageButton::clicked, this, b.slot);
    // A button with its word: an icon alone said nothing of what it takes back.
    if (auto* cancel = root->findChild<wm::rillwork::Button*>(QStringLiteral("cancelButton")))
        connect(cancel, &wm::rillwork::Button::clicked, this, &ChannelPostListItem::handleCancelPendingPost);
}

ChannelPostListItem::~ChannelPostListItem() = default;

void ChannelPostListItem::setData(const QVariant& value) {
    if (m_update) m_update(value);
}

void ChannelPostListItem::setRowProperty(const char* name, const QVariant& value) {
    if (root()) root()->setProperty(name, value);
}

QVariant ChannelPostListItem::rowProperty(const char* name) const {
    return root() ? root()->property(name) : QVariant();
}

bool ChannelPostListItem::isOwner() const { return rowProperty("isOwner").toBool(); }

void ChannelPostListItem::showPicture(const wm::rillwork::Image& picture) {
    if (picture.isNull()) {
        clearPicture();
        return;
    }
    auto* view = root() ? root()->findChild<wm::rillwork::ImageView*>(QStringLiteral("postImage")) : nullptr;
    if (!view) return;
    // Half the screen: a timeline shows the posts around it too; the post's page shows it whole.
    const float side = wm::device::DisplayInfo().pixelSize().width() / 2;
    view->setImage(picture);
    view->setVisible(true);
    view->setPreferredWidth(side);
    view->setPreferredHeight(side);
}

void ChannelPostListItem::clearPicture() {
    auto* view = root() ? root()->findChild<wm::rillwork::ImageView*>(QStringLiteral("postImage")) : nullptr;
    if (!view) return;
    view->resetImage();
    view->setVisible(false);
}

void ChannelPostListItem::handleHypeClicked() {
    PAV_USER_EVENT("handleHypeClicked");
    m_channelManager->hypeChannelPost(m_channelUri, m_id, !rowProperty("hyped").toBool());
}

void ChannelPostListItem::handleCommentClicked() {
    PAV_USER_EVENT("handleCommentClicked");
    emit commentClicked();
}

void ChannelPostListItem::handleCancelPendingPost() {
    PAV_USER_EVENT("handleCancelPendingPost");
    m_channelManager->removePendingPost(m_id);
}

}  // namespace pavui
