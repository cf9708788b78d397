// The context menu and actions of a contact's update in the updates feed: open the chat, view the
// profile, hide the contact's updates (with an undo toast), and expand or collapse a row of folded
// updates. A child of its row named "actionHandler"; rows are reused, so it keeps only the last
// entry given to it.
#ifndef PAVUI_RECENTUPDATEACTIONHANDLER_H
#define PAVUI_RECENTUPDATEACTIONHANDLER_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/RowActionHandler.h"
#include "pavui/Section.h"
#include "pavui/UpdatesElement.h"
#include "pavui/ViewProfileParams.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class ContextMenuShowingEvent;
}

namespace pavui {

class AllServices;
class HighlightingListItem;

class RecentUpdateActionHandler : public RowActionHandler {
    Q_OBJECT
public:
    // Opens the contact's profile and chat through the callbacks.
    RecentUpdateActionHandler(HighlightingListItem* item, const PageContext& context, NavigationCallbacks callbacks);
    ~RecentUpdateActionHandler() override;

    const QString& userUri() const { return m_userUri; }
    void setUserUri(const QString& userUri);
    // A row heading its folded updates; a folded element has none.
    void setRow(const Section<UpdatesElement>& row);
    void clearRow();
    // Shows the expand control as the row's state is now.
    void showExpandControl();

public slots:
    void handleViewProfileClicked();
    void handleOpenChat();
    void handleHideUpdates();
    void handleUndoHideUpdate(wm::system::SystemUiResult::Type type);
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) override;
    void handleExpandCollapseTapped();

private:
    void writeTitles() override;

    HighlightingListItem* m_item;
    SpActivityContext m_activityContext;
    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    NavigationCallbacks m_callbacks;
    QString m_userUri;
    // The contact whose updates the last toast may bring back; the row may show another by then.
    QString m_hiddenUri;
    Section<UpdatesElement> m_row;
    // The row's model goes when the page replaces it; the row then acts on nothing.
    QPointer<QObject> m_rowModel;
};

}  // namespace pavui

#endif
