// The sheet in which the user picks one chat ("discussion") of a group, newest activity first, to
// share something into it. A row reports the group and the row's map; Cancel is relayed.
#ifndef PAVUI_GROUPDISCUSSIONPICKERVIEWER_H
#define PAVUI_GROUPDISCUSSIONPICKERVIEWER_H

#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <memory>

namespace pav {
class GroupManager;
class SocialPlatformManager;
}  // namespace pav
namespace wm::rillwork {
class ListView;
class Sheet;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class GroupChatRows;

class GroupDiscussionPickerViewer : public wm::rillwork::Container {
    Q_OBJECT
public:
    // Opens the sheet at once.
    GroupDiscussionPickerViewer(QSharedPointer<AllServices> services, QString groupUri, bool closeOnSelect);
    ~GroupDiscussionPickerViewer() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }

signals:
    void discussionSelected(QString groupUri, QVariantMap map);
    void onCanceled();
    void pickerClosed();

public slots:
    void handleDiscussionTriggered(QVariantList list);
    void onCancelClicked();

private:
    void prv_close();

    QSharedPointer<AllServices> m_services;
    QSharedPointer<pav::SocialPlatformManager> m_socialPlatformManager;
    QSharedPointer<pav::GroupManager> m_groupManager;
    QString m_groupUri;
    std::unique_ptr<GroupChatRows> m_rows;
    bool m_closeOnSelect;
    QPointer<wm::rillwork::ListView> m_listView;
    QPointer<wm::rillwork::Sheet> m_sheet;
};

}  // namespace pavui

#endif
