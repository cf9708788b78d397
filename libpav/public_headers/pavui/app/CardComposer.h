// The card other applications invoke to invite: a PIN (contacts application, "pin:" link, scanned
// contact barcode), a group barcode, a received invitation from the message hub, an invitation of
// another application, or a picture to set as the profile picture. All of it starts in the
// constructor; the card ends "closed" when the page it opened closes, or at once for another
// application's invitation when that application is not ours. UI thread only.
#ifndef PAVUI_CARDCOMPOSER_H
#define PAVUI_CARDCOMPOSER_H

#include "pavui/NavigationCard.h"
#include "pavui/PageContext.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

class CardComposer : public NavigationCard {
    Q_OBJECT
public:
    // Opens a new groups tab page on the card's navigation context and returns it.
    using GroupsPageFactory = std::function<QObject*(const SpActivityContext&, const SpNavigationContext&)>;

    CardComposer(const PageContext& context, wm::system::InvokeManager* invokeManager,
                 const wm::system::InvokeRequest& request, GroupsPageFactory groupsPageFactory,
                 QObject* parent = nullptr);
    ~CardComposer() override;

    // The cookie of the group barcode request waiting for its answer; empty when none.
    QString pendingCookie() const { return m_cookie; }

    // Another application's invitation, once the application list has loaded: the invitation sheet
    // for one of ours, else the card ends. False while the list loads.
    bool showApplicationInviteWhenLoaded(const wm::system::InvokeRequest& request);

public slots:
    void handleClosed();
    void onGroupBarcodeScannedResponse(QString cookie, QString status);

private:
    void prv_openReceivedInvitation(const wm::system::InvokeRequest& request);
    void prv_startDownloadInvite(const wm::system::InvokeRequest& request, bool download);
    void prv_cropPicture(const wm::system::InvokeRequest& request);
    void prv_inviteByPin(const wm::system::InvokeRequest& request);
    void prv_requestGroupAccess(const QString& code);

    QString m_cookie;
    GroupsPageFactory m_groupsPageFactory;
};

}  // namespace pavui

#endif
