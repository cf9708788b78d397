// One contact invitation the user received: from whom (name and PIN), when, the greeting, and a
// category for the new contact, with the actions accept and ignore. The screen stays inert until the
// invitation list has loaded and holds the invitation; it pops itself once accepted or ignored.
#ifndef PAVUI_RECEIVEDREQUESTACTIVITY_H
#define PAVUI_RECEIVEDREQUESTACTIVITY_H

#include "pavui/Activity.h"
#include "pavui/CategoryUtil.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class AllServices;

class ReceivedRequestActivity : public Activity {
    Q_OBJECT
public:
    ReceivedRequestActivity(const PageContext& context, const QString& invitationId);
    ~ReceivedRequestActivity() override;

    wm::rillwork::Page* page() override { return m_page; }

public slots:
    void onAccept();
    void showIgnoreSheet();
    void onDialogClosed();

private:
    void updateView();
    wm::rillwork::DropDown* prv_categoryDropDown() const;

    QSharedPointer<AllServices> m_services;
    QString m_invitationId;
    QString m_userUri;
    QPointer<wm::rillwork::Page> m_page;
    CategoryUtil::Categories m_categories;
};

}  // namespace pavui

#endif
