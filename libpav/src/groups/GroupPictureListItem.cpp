#include "pavui/groups/GroupPictureListItem.h"

#include "iface/MapUtil.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/groups/GroupPictureCommented.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"

namespace pavui {

namespace {
const char* const st_recent = "HeaderRecentlyCommentedPictures";
const char* const st_all = "HeaderAllPictures";
}  // namespace

GroupPictureListItem::GroupPictureListItem(const QString& type) {
    if (type == QLatin1String(st_recent) || type == QLatin1String(st_all))
        setRoot(new wm::rillwork::Header);
    else
        setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
            QStringLiteral("asset:///GroupPictureListItem.qml")));
}

template <class T>
T* GroupPictureListItem::prv_child(const char* name) const {
    return root() ? root()->findChild<T*>(QLatin1String(name)) : nullptr;
}

void GroupPictureListItem::updateContent() {
    if (auto* header = qobject_cast<wm::rillwork::Header*>(root())) {
        if (m_type == QLatin1String(st_all))
            header->setTitle(tr("All Pictures"));
        else if (m_type == QLatin1String(st_recent))
            header->setTitle(tr("Recent Comments"));
        return;
    }
    const bool commented = m_type == QLatin1String("pav::GroupPictureCommented");
    if (!commented && m_type != QLatin1String("pav::GroupPicture")) return;
    const pav::GroupPicture picture = commented ? iface::MapUtil::variantTo<pav::GroupPictureCommented>(m_data).picture
                                                : iface::MapUtil::variantTo<pav::GroupPicture>(m_data);
    if (auto* image = prv_child<wm::rillwork::ImageView>("image"))
        image->setImageSource(QUrl::fromLocalFile(picture.picturePathThumbnail()));
    if (auto* splat = prv_child<wm::rillwork::ImageView>("splat"))
        splat->setVisible(!commented && picture.isPictureUpdated());
    if (auto* favorite = prv_child<wm::rillwork::ImageView>("favorite"))
        favorite->setVisible(!commented && picture.favorite());
    if (auto* bubble = prv_child<wm::rillwork::Container>("containerBubble")) bubble->setVisible(commented);
    if (!commented) return;
    if (!m_comments || m_comments->id() != picture.uri())
        m_comments = m_allservices->groupManager()->groupPicturesManager()->pictureComments(picture.uri());
    const int count = iface::ObservableList<pav::PictureComment>(m_comments.data()).size();
    // No translation gives English its plural forms: the one comment is said apart.
    if (auto* label = prv_child<wm::rillwork::Label>("labelNbComments"))
        label->setText(count == 1 ? tr("1 Comment") : tr("%n Comments", nullptr, count));
}

}  // namespace pavui
