// The sheet in which the user creates a group: a name (required, at most 20 characters), a
// description (at most 96), an icon (stock or a picture of the user's) and whether members who are
// not administrators may invite. Save sends one creation request with a cookie; when the group
// arrives under that cookie the lobby opener gets its URI and the sheet closes, and when the service
// refuses it (the sheet made of a page's context hears of it) Save may be pressed again. The
// object deletes itself when its sheet closes.
#ifndef PAVUI_CREATEGROUPSHEET_H
#define PAVUI_CREATEGROUPSHEET_H

#include "pav/GroupManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/groups/GroupIconPicker.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <functional>

namespace wm::rillwork {
class Page;
class Sheet;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class CreateGroupSheet : public QObject {
    Q_OBJECT
public:
    using OpenLobby = std::function<void(SpNavigationContext, QString groupUri)>;

    CreateGroupSheet(const PageContext& context, OpenLobby openLobby);
    // The same over the group manager alone.
    CreateGroupSheet(SpNavigationContext navigationContext, SpActivityContext activityContext,
                     QSharedPointer<pav::GroupManager> groupManager, OpenLobby openLobby);
    ~CreateGroupSheet() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    wm::rillwork::Page* page() const { return m_page; }
    GroupIconPicker* iconPicker() const { return m_iconPicker; }

public slots:
    void saveGroup();
    void selectIcon(wm::rillwork::TouchEvent* event);
    void iconSelected(QString key, bool& customIconSelected);
    void onGroupNameChanging(QString textContent);
    // An empty list (an answer without keys) leaves the sheet open.
    void proceedToLobby(QList<QString> groupsAdded);
    // The groups service refused a request: a refused creation of this sheet's leaves Save to press
    // again.
    void onRequestFailed(const QString& request, const QString& error, const QString& cookie);

private:
    void prv_updateHints();
    template <class T>
    T* prv_child(const char* name) const;

    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QSharedPointer<AllServices> m_services;
    QSharedPointer<pav::GroupManager> m_groupManager;
    QPointer<wm::rillwork::Sheet> m_sheet;
    QPointer<wm::rillwork::Page> m_page;
    QString m_cookie;
    QString m_icon;
    QString m_customIcon;
    OpenLobby m_openLobby;
    QPointer<GroupIconPicker> m_iconPicker;
    // Held while the new group is awaited.
    pav::GroupManager::GroupList::Handle m_groups;
};

}  // namespace pavui

#endif
