// The page on which the user invites people to become contacts: recipients as tokens (PIN,
// e-mail address or phone number, typed or picked from the device's contacts), a message, an
// optional security question and answer, and the category of the new contact. PIN and e-mail
// recipients are invited on Send; a phone recipient at once opens the text-message composer.
// Inviting by NFC tap or by barcode starts from the same page. UI thread only.
#ifndef PAVUI_COMPOSEINVITEACTIVITY_H
#define PAVUI_COMPOSEINVITEACTIVITY_H

#include "iface/ObservableListImpl.h"
#include "pav/Category.h"
#include "pav/EmailInvitationProperties.h"
#include "pav/InvitationProperties.h"
#include "pavui/Activity.h"
#include "platform/rillwork/Page.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <functional>

namespace wm::extensions::rillwork::tokenentry {
class TokenData;
class TokenEntry;
}  // namespace wm::extensions::rillwork::tokenentry

namespace wm::rillwork {
class Page;
}

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class AllServices;
class InviteTokenHandler;
class PimContactPickerSheet;

class ComposeInviteActivity : public Activity {
    Q_OBJECT
public:
    using TokenData = wm::extensions::rillwork::tokenentry::TokenData;
    using InvitationProperties = pav::InvitationProperties;
    using EmailInvitationProperties = pav::EmailInvitationProperties;
    using Finish = std::function<void()>;

    // The preset recipient (PIN or e-mail address) and its display name may be empty; with a
    // recipient the page invites only that one.
    ComposeInviteActivity(const QSharedPointer<AllServices>& services, const SpActivityContext& activityContext,
                          Finish finish, const QString& presetValue, const QString& presetDisplayName);
    ~ComposeInviteActivity() override;

    wm::rillwork::Page* page() override;
    wm::extensions::rillwork::tokenentry::TokenEntry* tokenEntry() const { return m_tokenEntry; }
    InviteTokenHandler* tokenHandler() const { return m_tokenHandler; }
    PimContactPickerSheet* contactPicker() const { return m_contactPicker; }
    int mode() const { return m_mode; }

public slots:
    void onAdded();
    void onInvited();
    void sendInvitations(QList<pav::InvitationProperties> pinInvites,
                         QList<pav::EmailInvitationProperties> emailInvites, QList<QString> blockedInvites);
    bool checkForBlockedContacts(QList<pav::InvitationProperties> pinInvites,
                                 QList<pav::EmailInvitationProperties> emailInvites);
    void onBarCodeScanned(QString code);
    void onNfcShown();
    void nfcInviteStatus(bool sent);
    void onClose();
    void onBarcodeShown();
    void onContactReturned(pav::InvitationProperties::Type type, QString value, QString title, QString imageSource);
    void onTokenListChanged(wm::extensions::rillwork::tokenentry::TokenData* const data);
    void onTokenAdded(wm::extensions::rillwork::tokenentry::TokenData* const data);
    void onTokenRemoved(wm::extensions::rillwork::tokenentry::TokenData* const data);
    void onChildCardDone(const wm::system::CardDoneMessage& message);
    void onInvokeFinished();
    void turnNfcOn();
    void onQAContainerVisibleChanged(bool visible);
    void onAnwserChanging(QString text);
    void onQuestionChanging(QString text);

private:
    void prv_initPage();
    void prv_updateSendAction();
    void prv_sendByText(TokenData* token);
    void prv_removePageActions();
    // Where the product's information lives (a setting).
    QString prv_webAddress() const;
    QObject* prv_find(const char* name) const;
    bool prv_visible(const char* name) const;
    QString prv_text(const char* name) const;

    QSharedPointer<AllServices> m_services;
    iface::ObservableList<pav::Category, iface::ObservableListImpl<pav::Category>> m_categories;
    QPointer<wm::rillwork::Page> m_page;
    PimContactPickerSheet* m_contactPicker = nullptr;
    wm::extensions::rillwork::tokenentry::TokenEntry* m_tokenEntry = nullptr;
    InviteTokenHandler* m_tokenHandler = nullptr;
    wm::system::InvokeManager m_invokeManager;
    QPointer<wm::system::InvokeReply> m_smsReply;
    int m_mode = 0;
    bool m_hasTokens = false;
    bool m_questionNonEmpty = false;
    bool m_answerNonEmpty = false;
    Finish m_finish;
    iface::ObservableMonitor* m_initMonitor = nullptr;
};

}  // namespace pavui

#endif
