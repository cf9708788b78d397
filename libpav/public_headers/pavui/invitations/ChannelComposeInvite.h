// The channel invitation composer: contacts picked as tokens (typed or from the contact picker), a
// message that starts as the default invitation text, and one invitation sent to all of them. It
// also opens the channel's barcode sheet. The sheet opens at construction; closing it clears the
// tokens and tells the receiver. UI thread only.
#ifndef PAVUI_CHANNELCOMPOSEINVITE_H
#define PAVUI_CHANNELCOMPOSEINVITE_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/ReceiverSlot.h"
#include "pavui/SmartTextArea.h"
#include "pavui/invitations/ChannelInviteTokenHandler.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

namespace wm::rillwork {
class Sheet;
}

namespace pavui {

class AllServices;
class ChannelInviteTokenHandler;

class ChannelComposeInvite : public QObject {
    Q_OBJECT
public:
    using TokenData = wm::extensions::rillwork::tokenentry::TokenData;
    using TokenEntry = wm::extensions::rillwork::tokenentry::TokenEntry;

    // barcodeSheet makes the channel's barcode sheet the composer shows on its action.
    ChannelComposeInvite(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                         const QString& channelUri, const ReceiverSlot<>& closedSlot,
                         const NavigationCallbacks::ChannelBarcodeSheet& barcodeSheet, QObject* parent = nullptr);
    ~ChannelComposeInvite() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    QObject* barcodeSheet() const { return m_barcodeSheet.data(); }
    SmartTextArea* message() const { return m_message; }

    // The default invitation text for the channel, in the current language.
    static QString defaultMessage(const QString& channelName, bool owner);

public slots:
    void onInviteClicked();
    void onClosed();
    void openContactPicker();
    void onTokenListChanged(wm::extensions::rillwork::tokenentry::TokenData* const token);
    void handleMultiChatContactsSelected(QStringList uris);
    void handleShowBarcodeAction();

private:
    void prv_writeDefaultMessage();
    QObject* prv_child(const char* name) const;

    QSharedPointer<AllServices> m_services;
    SpActivityContext m_activityContext;
    QString m_channelUri;
    QPointer<wm::rillwork::Sheet> m_sheet;
    QSharedPointer<QObject> m_barcodeSheet;
    QPointer<TokenEntry> m_tokenEntry;
    QPointer<ChannelInviteTokenHandler> m_tokenHandler;
    QPointer<SmartTextArea> m_message;
    bool m_messageTyped = false;
};

}  // namespace pavui

#endif
