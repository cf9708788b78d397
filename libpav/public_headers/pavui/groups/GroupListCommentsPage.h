// The discussion of one shared list: every comment, oldest first, with its writer's name, picture
// and time, and a comment field. Closes itself when the list goes; "showList" puts the list's
// items page in its place. Leaving clears the list's unseen-comments mark.
#ifndef PAVUI_GROUPLISTCOMMENTSPAGE_H
#define PAVUI_GROUPLISTCOMMENTSPAGE_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupList.h"
#include "pav/GroupListComment.h"
#include "pav/GroupListsManager.h"
#include "pavui/PageContext.h"
#include "pavui/groups/GroupActivity.h"
#include "pavui/groups/GroupListDeleteCallback.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariantList>
#include "pavui/SmartTextArea.h"
#include "platform/rillwork/Page.h"

namespace wm::rillwork {
class Page;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class EmoticonHandler;
class SmartTextArea;

class GroupListCommentsPage : public GroupActivity {
    Q_OBJECT
public:
    GroupListCommentsPage(const PageContext& context, pav::GroupListsManager::ListView::Handle groupLists,
                          pav::GroupList list, QString groupUri, bool toastOnRemoval,
                          GroupListDeleteCallback listItemsCallbacks);
    ~GroupListCommentsPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    QString title() const override;
    const pav::GroupList& list() const { return m_list; }

protected:
    void handleGroupDeleted() override {}

protected slots:
    void onVisibilityChanged(bool visible) override;

private slots:
    void sendComment();
    void showListClicked();
    void handleItemAdded(QVariantList index);
    void onTextChanging(QString text);
    void onShowVkb(bool show);
    void touchHandlerHideEmoticons();
    void blockPeek(wm::rillwork::TouchEvent* event);
    void onFocusChanged(bool focus);

private:
    void updateHeader();
    void checkListExists();
    template <class T>
    T* prv_child(const char* name) const;

    QSharedPointer<AllServices> m_allServices;
    QSharedPointer<pav::GroupListsManager> m_listsManager;
    pav::GroupList m_list;
    GroupListDeleteCallback m_listItemsCallbacks;
    QPointer<wm::rillwork::Page> m_page;
    QPointer<SmartTextArea> m_input;
    pav::GroupListsManager::CommentList::Handle m_comments;
    iface::ObservableList<pav::GroupListComment> m_sortedComments;
    pav::GroupListsManager::ListView::Handle m_groupLists;
    EmoticonHandler* m_emoticonHandler = nullptr;
    bool m_toastOnRemoval;
};

}  // namespace pavui

#endif
