// The lists of a group's profile: its members by name, its timeline updates newest first (bound
// once, when the groups service's "selfUri" is first known), and the lookup that opens the picture
// a picture update names.
#ifndef PAVUI_GROUPPROFILELISTS_H
#define PAVUI_GROUPPROFILELISTS_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupMemberContact.h"
#include "pav/GroupPicture.h"
#include "pav/GroupTimelineUpdateElement.h"
#include "pavui/LocaleManager.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <boost/function.hpp>

namespace pavui {

using GroupMembers = iface::ObservableList<pav::GroupMemberContact>;
using GroupPictures = iface::ObservableList<pav::GroupPicture>;

// By the collated member name (the display name, else the PIN).
bool groupMemberLessThan(const pav::GroupMemberContact& a, const pav::GroupMemberContact& b);
// Newest first, the timestamps signed.
bool newerUpdateFirst(const pav::GroupTimelineUpdateElement& a, const pav::GroupTimelineUpdateElement& b);
// Newest first, the timestamp texts read as numbers (a text that is no number reads 0).
bool newerPictureFirst(const pav::GroupPicture& a, const pav::GroupPicture& b);
bool isGroupAdministrator(pav::GroupMemberContact member);

GroupMembers groupMembersView(const GroupMembers& members, LocaleManager::Handle locale);

// The members view at once; the updates view (empty until then) when a self URI first arrives.
class GroupProfileLists : public QObject {
    Q_OBJECT
public:
    struct Sources {
        GroupMembers members;
        // Read under tracking: the groups service's "selfUri".
        boost::function<QString()> selfUri;
        boost::function<iface::ObservableList<pav::GroupTimelineUpdateElement>()> updates;
        // Called once, after both views are ready, to hand them to the list views.
        boost::function<void()> bound;
    };
    GroupProfileLists(Sources sources, LocaleManager::Handle locale, QObject* parent = nullptr);

    GroupMembers members() const { return m_members; }
    iface::ObservableList<pav::GroupTimelineUpdateElement> updates() const { return m_updates; }
    QString selfUri() const { return m_selfUri; }
    bool isBound() const { return m_bound; }

private:
    void prv_bind();

    Sources m_sources;
    GroupMembers m_members;
    iface::ObservableList<pav::GroupTimelineUpdateElement> m_updates;
    QString m_selfUri;
    bool m_bound = false;
};

// The lookup of a picture update, run until it answers true: false while the pictures load; else
// opens the picture within the pictures sorted newest first, or calls pictureGone when it is not
// there.
bool openPictureUpdate(const QString& pictureUri, const GroupPictures& pictures, bool loading,
                       const boost::function<void(GroupPictures)>& open, const boost::function<void()>& pictureGone);

}  // namespace pavui

#endif
