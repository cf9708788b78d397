// The content of a contact card transfer ("text/x-vcard"): the card's photo (or the card icon),
// name, progress and state; a received card offers saving it as a device contact, opening it in the
// contact card viewer and, while its PIN has no known user, inviting that PIN. Document
// "ContactCardControl.qml".
#ifndef PAVUI_CONTACTCARDCONTROL_H
#define PAVUI_CONTACTCARDCONTROL_H

#include "pavui/bubbles/TransferContentControl.h"
#include "platform/pim/contacts/Contact.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>

class QTemporaryFile;

namespace wm::rillwork {
class ActionItem;
class ActionSet;
class Image;
class ImageView;
class TapEvent;
}  // namespace wm::rillwork
namespace wm::system {
class SystemToast;
}

namespace pavui {

class ContactCardControl : public TransferContentControl {
    Q_OBJECT
public:
    // Photos larger than these are not decoded.
    static const int st_maxPhotoBase64 = 1024 * 1024;
    static const int st_maxPhotoSide = 4096;

    explicit ContactCardControl(QSharedPointer<AllServices> services);
    ~ContactCardControl() override;

    wm::rillwork::ActionSet* actionSet() const { return m_actionSet; }
    QString pin() const { return m_pin; }
    QSharedPointer<wm::system::SystemToast> toast() const { return m_toast; }

    // The card in the file: all of it up to the first zero byte; invalid when unreadable.
    static wm::pim::contacts::Contact parseCard(const QString& path);
    // Whether a card was read from the file (the contact gets its id only when stored).
    static bool isParsed(const wm::pim::contacts::Contact& contact);
    // The Base64 photo of a vCard; null without one, when it does not decode or is too large.
    static wm::rillwork::Image cardPhoto(const QByteArray& vCard);

public slots:
    void handleInviteToPAVTriggered();
    void handleSaveToContactsTriggered();
    void handleViewIncommingTriggered();
    void handleViewOutgoingTriggered();
    void handleContactIconTapped(wm::rillwork::TapEvent* event);

protected:
    void update() override;

private:
    void prv_showPhoto(const QString& path);
    void prv_showCardIcon();
    void prv_applyPinRule();
    void prv_view(const QString& path);

    wm::pim::contacts::Contact m_deviceContact;
    QString m_pin;
    QSharedPointer<wm::system::SystemToast> m_toast;
    QSharedPointer<QTemporaryFile> m_viewedCard;
    wm::rillwork::ActionSet* m_actionSet;
    wm::rillwork::ActionItem* m_inviteAction;
    wm::rillwork::ActionItem* m_saveToContactsAction;
    wm::rillwork::ActionItem* m_viewContactAction;
    QPointer<wm::rillwork::ImageView> m_icon;
};

}  // namespace pavui

#endif
