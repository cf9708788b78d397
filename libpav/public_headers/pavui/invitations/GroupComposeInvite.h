// The group invitation composer: invitees as tokens (typed PINs and e-mail addresses, device and
// directory contacts, or picked from the contact picker), the invitation text with the group's
// name, an optional security question and answer, and a warning when an e-mail address is among
// the invitees. Send sends one invitation per token and closes the sheet. Instead, a scanned
// contact barcode ("pav:...") invites its owner to join by themselves. The sheet opens at
// construction; closing it clears the tokens and tells the receiver. UI thread only.
#ifndef PAVUI_GROUPCOMPOSEINVITE_H
#define PAVUI_GROUPCOMPOSEINVITE_H

#include "pav/InvitationProperties.h"
#include "pavui/ActivityContext.h"
#include "pavui/ReceiverSlot.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/SmartTextField.h"
#include "pavui/invitations/GroupInviteTokenHandler.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class Sheet;
}

namespace pavui {

class AllServices;
class FullFieldToast;
class GroupInviteTokenHandler;
class PimContactPickerSheet;
class ScanBarCodeSheet;
class SmartTextField;

class GroupComposeInvite : public QObject {
    Q_OBJECT
public:
    using TokenData = wm::extensions::rillwork::tokenentry::TokenData;
    using TokenEntry = wm::extensions::rillwork::tokenentry::TokenEntry;

    // The slot hears the sheet's closed().
    GroupComposeInvite(QSharedPointer<AllServices> services, SpActivityContext activityContext, const QString& groupUri,
                       const ReceiverSlot<>& closedSlot, QObject* parent = nullptr);
    ~GroupComposeInvite() override;

public slots:
    void close();

public:
    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    TokenEntry* tokenEntry() const { return m_tokenEntry; }
    GroupInviteTokenHandler* tokenHandler() const;
    PimContactPickerSheet* contactPicker() const { return m_contactPicker; }
    ScanBarCodeSheet* scanner() const;
    // The cookie of the barcode invitation waiting for its answer; empty when none.
    QString cookie() const { return m_cookie; }

private slots:
    void onAdded();
    void onInvited();
    void onClosed();
    void onBarcodeShown();
    void onBarCodeScanned(QString code);
    void onGroupBarcodeScannedResponse(QString cookie, QString status);
    void onContactReturned(pav::InvitationProperties::Type type, QString value, QString name, QString avatarPath);
    void onTokenListChanged(wm::extensions::rillwork::tokenentry::TokenData* const token);

private:
    void refresh();
    void prv_toast(const QString& text);
    void prv_fieldToast(const QString& text);
    QObject* prv_find(const char* name) const;
    bool prv_visible(const char* name) const;
    QString prv_text(const char* name) const;

    QSharedPointer<AllServices> m_services;
    SpActivityContext m_activityContext;
    QString m_groupUri;
    QPointer<wm::rillwork::Sheet> m_sheet;
    PimContactPickerSheet* m_contactPicker = nullptr;
    QPointer<TokenEntry> m_tokenEntry;
    QPointer<GroupInviteTokenHandler> m_tokenHandler;
    QPointer<SmartTextField> m_question;
    QPointer<SmartTextField> m_answer;
    QPointer<ScanBarCodeSheet> m_scanner;
    FullFieldToast* m_fieldToast = nullptr;
    QString m_cookie;
};

}  // namespace pavui

#endif
