// The sheet through which the user invites a contact into some of their groups: the groups the
// user may invite into and the contact is not in, by name in the locale's order, each with its
// member count; a full group is shown disabled and never reported, and a list left empty says so.
// Confirming emits the chosen groups that still have room and closes; the sheet deletes itself when
// closed. A member limit of 0 (not reported yet) counts as no limit.
#ifndef PAVUI_GROUPPICKER_H
#define PAVUI_GROUPPICKER_H

#include "pav/Group.h"
#include "pav/GroupContactManager.h"
#include "pavui/ReceiverSlot.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

namespace pav {
class GroupManager;
}
namespace wm::rillwork {
class Sheet;
}

namespace pavui {

class AllServices;
class UILayoutManager;
class UIStyleManager;

class GroupPicker : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    // The sheet is open on return; groupsSelected reaches the receiver's slot, when it names one.
    GroupPicker(QSharedPointer<AllServices> services, QString contactPin, const ReceiverSlot<QStringList>& onSelected);
    // The same over the group manager and the row look.
    GroupPicker(QSharedPointer<pav::GroupManager> groupManager, QSharedPointer<UILayoutManager> layout,
                QSharedPointer<UIStyleManager> style, QString contactPin, const ReceiverSlot<QStringList>& onSelected);
    ~GroupPicker() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

    bool canInviteInto(const pav::Group& group);
    static bool groupNameLess(const pav::Group& a, const pav::Group& b);

signals:
    void groupsSelected(QStringList list);

public slots:
    void onInviteClicked();
    void handleSelectionChanged(QVariantList indexPath, bool selected);

private:
    bool prv_isFull(const QString& groupUri) const;
    pav::Group prv_groupAt(const QVariantList& indexPath) const;
    void prv_showCount();
    void prv_showNoGroup();

    QSharedPointer<pav::GroupManager> m_groupManager;
    QSharedPointer<UILayoutManager> m_layout;
    QSharedPointer<UIStyleManager> m_style;
    QString m_contactPin;
    QPointer<wm::rillwork::Sheet> m_sheet;
    int m_selectedCount = 0;
    // The member lists the filter reads, held while the picker lives.
    QHash<QString, pav::GroupContactManager::MemberList::Handle> m_memberLists;
    iface::ObservableList<pav::Group, iface::ObservableListImpl<pav::Group>> m_groups;
};

}  // namespace pavui

#endif
