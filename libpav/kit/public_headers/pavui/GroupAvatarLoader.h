// The picture of one group member for a control that redraws often: the last member's image is
// kept and the file is read again only when the member or the file's modification time changed.
#ifndef PAVUI_GROUPAVATARLOADER_H
#define PAVUI_GROUPAVATARLOADER_H

#include "platform/rillwork/Image.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class GroupContactManager;
}

namespace pavui {

class GroupAvatarLoader {
public:
    GroupAvatarLoader() = default;
    virtual ~GroupAvatarLoader() = default;

    // A built-in avatar ("asset:///") by its URL, any other as the file's bytes; an empty image
    // when the file cannot be read. force reads again whatever changed.
    wm::rillwork::Image load(const QSharedPointer<pav::GroupContactManager>& manager, const QString& groupContactUri,
                             bool force = false);

private:
    QString m_uri;
    quint32 m_modified = 0;
    wm::rillwork::Image m_image;
};

}  // namespace pavui

#endif
