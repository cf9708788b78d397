// The views of one page of the group picture viewer: the shown picture (followed by its URI while
// the group's pictures change, so an edited caption or a new comment keeps it shown) and its
// comments, oldest first, as the data model of the list view "commentListView".
#ifndef PAVUI_PICTURECOMMENTVIEWS_H
#define PAVUI_PICTURECOMMENTVIEWS_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupPicture.h"
#include "pav/PictureComment.h"

#include <QtCore/QObject>

#include <boost/function.hpp>

namespace iface {
class ObserverFunctorAdapter;
}
namespace wm::rillwork {
class Container;
class DataModel;
}  // namespace wm::rillwork

namespace pavui {

bool commentEarlierThan(const pav::PictureComment& a, const pav::PictureComment& b);

class PictureCommentViews : public QObject {
    Q_OBJECT
public:
    using Pictures = iface::ObservableList<pav::GroupPicture>;
    using Comments = iface::ObservableList<pav::PictureComment>;

    // The comments of the picture at the index, as commentsOf gives them by picture URI; an index
    // outside the pictures keeps an empty list.
    PictureCommentViews(const Pictures& pictures, int index, boost::function<Comments(const QString&)> commentsOf,
                        QObject* parent = nullptr);
    ~PictureCommentViews() override;

    int index() const { return m_index; }
    pav::GroupPicture picture() const { return m_picture; }
    Comments comments() const { return m_comments; }
    // The comments' model, a child of this object.
    wm::rillwork::DataModel* model() const { return m_model; }
    // Sets the model on the root's "commentListView"; false when the root has none.
    bool attach(wm::rillwork::Container* root);

signals:
    // The shown picture's record or position changed.
    void pictureChanged();

private:
    void prv_picturesChanged();

    Pictures m_pictures;
    int m_index;
    pav::GroupPicture m_picture;
    Comments m_comments;
    wm::rillwork::DataModel* m_model;
    iface::ObserverFunctorAdapter* m_observer;
};

}  // namespace pavui

#endif
