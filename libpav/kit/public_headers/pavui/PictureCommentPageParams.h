// What the group picture viewer is opened with: the pictures to page through, the one shown first,
// their group, whether the group's removal is told by a toast and whether the user may swipe.
#ifndef PAVUI_PICTURECOMMENTPAGEPARAMS_H
#define PAVUI_PICTURECOMMENTPAGEPARAMS_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupPicture.h"

#include <QtCore/QString>

namespace pavui {

class PictureCommentPageParams {
public:
    using Pictures = iface::ObservableList<pav::GroupPicture>;

    PictureCommentPageParams() : m_pictures(new iface::ObservableListImpl<pav::GroupPicture>) {}
    virtual ~PictureCommentPageParams() = default;
    PictureCommentPageParams(const PictureCommentPageParams&) = default;
    PictureCommentPageParams& operator=(const PictureCommentPageParams&) = default;

    const Pictures& pictures() const { return m_pictures; }
    const QString& pictureUri() const { return m_pictureUri; }
    const QString& groupUri() const { return m_groupUri; }
    bool toastOnRemoval() const { return m_toastOnRemoval; }
    bool canScrollItems() const { return m_canScrollItems; }

    PictureCommentPageParams& setPictures(const Pictures& pictures) {
        m_pictures = pictures;
        return *this;
    }
    PictureCommentPageParams& setPictureUri(const QString& uri) {
        m_pictureUri = uri;
        return *this;
    }
    PictureCommentPageParams& setGroupUri(const QString& uri) {
        m_groupUri = uri;
        return *this;
    }
    void setToastOnRemoval(bool toast) { m_toastOnRemoval = toast; }
    void setCanScrollItems(bool canScroll) { m_canScrollItems = canScroll; }

private:
    Pictures m_pictures;
    QString m_pictureUri;
    QString m_groupUri;
    bool m_toastOnRemoval = false;
    bool m_canScrollItems = true;
};

}  // namespace pavui

#endif
