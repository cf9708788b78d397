#include "pavui/groupProfileLists.h"

#include "iface/ObservableMonitor.h"
#include "iface/SortedList.h"
#include "pavui/comparators.h"

namespace pavui {

bool groupMemberLessThan(const pav::GroupMemberContact& a, const pav::GroupMemberContact& b) {
    return groupMemberContactLessThan(a.contact(), b.contact());
}

bool newerUpdateFirst(const pav::GroupTimelineUpdateElement& a, const pav::GroupTimelineUpdateElement& b) {
    return b.timestamp() < a.timestamp();
}

bool newerPictureFirst(const pav::GroupPicture& a, const pav::GroupPicture& b) {
    return b.timestamp().toLongLong() < a.timestamp().toLongLong();
}

bool isGroupAdministrator(pav::GroupMemberContact member) { return member.member().isAdmin(); }

GroupMembers groupMembersView(const GroupMembers& members, LocaleManager::Handle locale) {
    const auto byContact = groupMemberContactComparator(locale);
    return iface::sort<pav::GroupMemberContact>(
        members, [byContact](const pav::GroupMemberContact& a, const pav::GroupMemberContact& b) {
            return byContact(a.contact(), b.contact());
        });
}

GroupProfileLists::GroupProfileLists(Sources sources, LocaleManager::Handle locale, QObject* parent)
    : QObject(parent),
      m_sources(std::move(sources)),
      m_members(groupMembersView(m_sources.members, locale)),
      m_updates(new iface::ObservableListImpl<pav::GroupTimelineUpdateElement>) {
    iface::ObservableMonitor::create([this] { prv_bind(); }, this, QString(), true);
}

void GroupProfileLists::prv_bind() {
    m_selfUri = m_sources.selfUri();
    if (m_selfUri.isEmpty() || m_bound) return;
    m_bound = true;
    m_updates = iface::sort<pav::GroupTimelineUpdateElement>(m_sources.updates(), &newerUpdateFirst);
    if (m_sources.bound) m_sources.bound();
}

bool openPictureUpdate(const QString& pictureUri, const GroupPictures& pictures, bool loading,
                       const boost::function<void(GroupPictures)>& open, const boost::function<void()>& pictureGone) {
    if (loading) return false;
    const GroupPictures sorted = iface::sort<pav::GroupPicture>(pictures, &newerPictureFirst);
    for (int i = 0, n = sorted->size(); i < n; ++i) {
        if (sorted->at(i).uri() != pictureUri) continue;
        open(sorted);
        return true;
    }
    pictureGone();
    return true;
}

}  // namespace pavui
