// The base of the pages that show one group or something inside it: when the groups service
// removes the group, the page closes what it has open (handleGroupDeleted), then finishes, with the
// toast "%1 Deleted" after the user deleted it or "Left %1" otherwise. It finishes once: later
// removals of the same group do nothing.
#ifndef PAVUI_GROUPACTIVITY_H
#define PAVUI_GROUPACTIVITY_H

#include "pavui/Activity.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class GroupManager;
}

namespace pavui {

class GroupActivity : public Activity {
    Q_OBJECT
public:
    // An empty URI watches nothing and keeps an empty name.
    GroupActivity(QSharedPointer<pav::GroupManager> groupManager, QString groupUri,
                  SpNavigationContext navigationContext, SpActivityContext activityContext, bool toastOnRemoval,
                  bool flag = false);
    ~GroupActivity() override;

    const QString& groupUri() const { return m_groupUri; }
    // The name the group had when the page opened.
    const QString& groupName() const { return m_groupName; }

protected:
    // Closes the page's sheets, dialogs and pickers.
    virtual void handleGroupDeleted() = 0;
    // Set when the user deleted the group (not left it).
    void pro_setDeleted(bool deleted) { m_deleted = deleted; }
    const QSharedPointer<pav::GroupManager>& pro_groupManager() const { return m_groupManager; }

private slots:
    void onGroupDeleted(QString groupUri);

private:
    QSharedPointer<pav::GroupManager> m_groupManager;
    QString m_groupUri;
    bool m_toastOnRemoval;
    bool m_deleted = false;
    QString m_groupName;
    bool m_finished = false;
};

}  // namespace pavui

#endif
