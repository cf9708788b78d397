#include "pavui/groups/PictureCommentViews.h"

#include "iface/ObserverFunctorAdapter.h"
#include "iface/SortedList.h"
#include "pav/Log.h"
#include "pavui/DataModelAdapter.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListView.h"

namespace pavui {

bool commentEarlierThan(const pav::PictureComment& a, const pav::PictureComment& b) {
    return a.timestamp() < b.timestamp();
}

PictureCommentViews::PictureCommentViews(const Pictures& pictures, int index,
                                         boost::function<Comments(const QString&)> commentsOf, QObject* parent)
    : QObject(parent),
      m_pictures(pictures),
      m_index(index),
      m_comments(new iface::ObservableListImpl<pav::PictureComment>),
      m_observer(new iface::ObserverFunctorAdapter([this] { prv_picturesChanged(); }, this)) {
    m_pictures->addObserver(m_observer);
    if (index >= 0 && index < m_pictures->size()) {
        m_picture = m_pictures->at(index);
        m_comments = iface::sort<pav::PictureComment>(commentsOf(m_picture.uri()), &commentEarlierThan);
    } else {
        PAV_LOG(2) << "PictureCommentScrollItem: Index doesn't exists in list: " << index;
    }
    m_model = new pav::DataModelAdapter<pav::PictureComment>(m_comments, this);
}

PictureCommentViews::~PictureCommentViews() { m_pictures->removeObserver(m_observer); }

bool PictureCommentViews::attach(wm::rillwork::Container* root) {
    auto* list = root ? root->findChild<wm::rillwork::ListView*>(QStringLiteral("commentListView")) : nullptr;
    if (!list) return false;
    list->setDataModel(m_model);
    return true;
}

void PictureCommentViews::prv_picturesChanged() {
    if (m_picture.uri().isEmpty()) return;
    for (int i = 0, n = m_pictures->size(); i < n; ++i) {
        const pav::GroupPicture picture = m_pictures->at(i);
        if (picture.uri() != m_picture.uri()) continue;
        if (i == m_index && picture == m_picture) return;
        m_index = i;
        m_picture = picture;
        emit pictureChanged();
        return;
    }
}

}  // namespace pavui
