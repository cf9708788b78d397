// The sheet on which another application's user, known to it by an eco id, is invited to become a
// contact; it also invites by NFC tap and by scanning a contact barcode. It opens at construction
// and closes after an invitation went; its parent owns it. UI thread only.
#ifndef PAVUI_TPACOMPOSEINVITE_H
#define PAVUI_TPACOMPOSEINVITE_H

#include "pavui/CategoryUtil.h"
#include "pavui/ReceiverSlot.h"
#include "pavui/SmartTextArea.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class Label;
class Sheet;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class SmartTextArea;

class TPAComposeInvite : public QObject {
    Q_OBJECT
public:
    // The slot hears when the sheet closes; the texts and the integer marked unused are not read.
    TPAComposeInvite(QSharedPointer<AllServices> services, const ReceiverSlot<>& closedSlot, const QString& unused,
                     const QString& displayName, QObject* parent, int unusedNumber, const QString& invocationData);
    ~TPAComposeInvite() override;

    // The platform manager's answer: the recipient is known and can be invited.
    void setRecipient(const QString& ecoId, const QString& displayName, const QString& message);

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    // The message's validator: any invitation message is valid, so its border never turns red.
    bool isMessageInvalid(const QString& text) const;

private slots:
    void onInvited();
    void onBarCodeScanned(QString code);
    void onNfcShown();
    void nfcInviteStatus(bool sent);
    void onBarcodeShown();
    void onChildCardDone(wm::system::CardDoneMessage msg);
    void onInvokeFinished();
    void turnNfcOn();
    void keepNfcOff();
    void onClosed();

private:
    int prv_categoryId() const;
    QObject* prv_find(const char* name) const;
    void prv_close();

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Sheet> m_sheet;
    CategoryUtil::Categories m_categories;
    QPointer<wm::rillwork::Label> m_toLabel;
    QPointer<SmartTextArea> m_message;
    QString m_invocationData;
    QString m_ecoId;
    QString m_displayName;
    wm::system::InvokeManager* m_invokeManager = nullptr;
};

}  // namespace pavui

#endif
