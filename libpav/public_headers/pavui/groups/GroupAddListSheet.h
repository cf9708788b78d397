// The sheet that names a new shared list of a group: the title must not be empty nor the name of
// a list of the group. Once the service answers with the new list, its items page opens and the
// sheet closes.
#ifndef PAVUI_GROUPADDLISTSHEET_H
#define PAVUI_GROUPADDLISTSHEET_H

#include "pav/GroupListsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/groups/GroupListDeleteCallback.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include "pavui/SmartTextArea.h"
#include "platform/rillwork/Dialogs.h"

namespace wm::rillwork {
class AbstractTextControl;
class Sheet;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class SmartTextArea;

class GroupAddListSheet : public QObject {
    Q_OBJECT
public:
    GroupAddListSheet(const PageContext& context, pav::GroupListsManager::ListView::Handle lists, QString groupUri,
                      GroupListDeleteCallback deleteCallback);
    ~GroupAddListSheet() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    const QString& cookie() const { return m_cookie; }

    // False for an empty title or one that names a list of the group (with a toast).
    bool validateTitle(const QString& title);

private slots:
    void createClicked();
    void handleEnter(wm::rillwork::AbstractTextControl* control);
    void handleInput(QString text);

private:
    void updateCreateAction();
    void handleListCreated(const QStringList& listUris);
    void prv_startList(const QString& title);
    void prv_setTitle(const QString& text);
    void prv_enableCreate(bool enabled);

    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Sheet> m_sheet;
    QString m_cookie;
    // The title of the last request: create stays off for it until the reply or an edit.
    QString m_requestedTitle;
    bool m_errorShown = false;
    QString m_lastText;
    pav::GroupListsManager::ListView::Handle m_lists;
    QString m_groupUri;
    GroupListDeleteCallback m_deleteCallback;
    QPointer<SmartTextArea> m_title;
};

}  // namespace pavui

#endif
