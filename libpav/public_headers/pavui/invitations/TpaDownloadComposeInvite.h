// The page on which the user picks contacts to invite to download another application, or to join
// them in it: those lacking the application, or those having it. The choice goes back to the
// application platform, which sends the invitations. The object lives with its page; close() asks
// the caller to take the page down. UI thread only.
#ifndef PAVUI_TPADOWNLOADCOMPOSEINVITE_H
#define PAVUI_TPADOWNLOADCOMPOSEINVITE_H

#include "iface/ObservableListImpl.h"
#include "pav/Contact.h"
#include "pav/PickerCriteria.h"
#include "pavui/BroadcastTokenHandler.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace wm::rillwork {
class Page;
}

namespace pavui {

class AllServices;

class TpaDownloadComposeInvite : public QObject {
    Q_OBJECT
public:
    enum InviteType { Join = 0, Download = 1 };
    using TokenData = wm::extensions::rillwork::tokenentry::TokenData;
    using TokenEntry = wm::extensions::rillwork::tokenentry::TokenEntry;
    using PickerCriteria = pav::PickerCriteria;

    // download true: a download invitation, else a join invitation. The source text and the
    // request data only go on to the platform manager's picker request.
    TpaDownloadComposeInvite(QSharedPointer<AllServices> services, bool download, const QString& groupId,
                             const QString& source, const QString& requestData);
    ~TpaDownloadComposeInvite() override;

    virtual wm::rillwork::Page* page() const;
    void focusTokenEntry();

    // Whether the contact has the application of the URI (an empty URI: nobody has it).
    static bool hasApplication(const pav::Contact& contact, const QString& applicationUri);
    static bool lacksApplication(const pav::Contact& contact, const QString& applicationUri);

signals:
    void close();

private slots:
    void onInviteClicked();
    void init();
    void onLaunchContactPicker();
    void onContactsSelected(QStringList contacts);
    void handlePickerCriteria(bool success, PickerCriteria criteria);
    void onTokensChanged(wm::extensions::rillwork::tokenentry::TokenData* const token);
    void onCancel();

private:
    BroadcastTokenHandler::Contacts prv_eligibleContacts() const;
    QString prv_applicationUri() const;
    QStringList prv_chosen() const;

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    TokenEntry* m_tokenEntry = nullptr;
    BroadcastTokenHandler* m_tokenHandler = nullptr;
    QString m_groupId;
    InviteType m_inviteType;
};

}  // namespace pavui

#endif
