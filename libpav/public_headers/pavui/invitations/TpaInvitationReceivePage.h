// One received invitation to download an application: which application, who sent it, when, and
// whether the store offers it, with Download (accept) and Ignore. Download pops the page at once;
// Ignore pops it once its dialog is confirmed.
#ifndef PAVUI_TPAINVITATIONRECEIVEPAGE_H
#define PAVUI_TPAINVITATIONRECEIVEPAGE_H

#include "pav/TpaDownloadInvitation.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class TpaInvitationReceivePage : public Activity {
    Q_OBJECT
public:
    TpaInvitationReceivePage(const PageContext& context, const pav::TpaDownloadInvitation& invitation);
    ~TpaInvitationReceivePage() override;

    wm::rillwork::Page* page() override { return m_page; }

public slots:
    void onDownloadClicked();
    void showIgnoreSheet();
    void onIgnoreClosed();

private:
    void updateView();

    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<AllServices> m_services;
    pav::TpaDownloadInvitation m_invitation;
};

}  // namespace pavui

#endif
