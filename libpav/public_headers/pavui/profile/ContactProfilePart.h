// The profile page's part for a contact or a stranger: shows their profile, edits the local nickname
// and offers chat, call, invitation, contact card and the application their personal message names.
#ifndef PAVUI_CONTACTPROFILEPART_H
#define PAVUI_CONTACTPROFILEPART_H

#include "pavui/EditableLabel.h"
#include "pavui/profile/ProfileEditorPart.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QVariant>

namespace wm::rillwork {
class ImageButton;
class Label;
}  // namespace wm::rillwork

namespace pavui {

class EditableLabel;

class ContactProfilePart : public ProfileEditorPart {
    Q_OBJECT
public:
    // canStartChat: whether "Open Chat" is live.
    ContactProfilePart(ProfilePage& editor, QSharedPointer<AllServices> services, wm::rillwork::Page* page,
                       const QString& uri, bool canStartChat);

    SmartTextArea* nameField() const override;
    EditableLabel* nicknameLabel() const;

public slots:
    void showAvatar(wm::rillwork::TapEvent* event) override;
    void onUserNameChanged(QString text);
    void onUserNameReset();
    void onVideoChatButtonClicked();
    void onTpaLabelClicked(wm::rillwork::TapEvent* event);
    void startChat();
    void openContactCard();
    void onInviteActionTriggered();
    void handleComposeInviteClosed();

protected:
    void pro_setUpMode() override;
    void pro_setUpDone() override;
    void pro_refresh() override;

private:
    void prv_setUpNickname();
    void prv_setUpActions();
    void prv_refreshActions();
    void prv_refreshTpa(const pav::Contact& contact);
    void prv_refreshVideoChat();
    void prv_placeAction(wm::rillwork::ActionItem* action, bool shown);
    bool prv_hasAction(wm::rillwork::ActionItem* action) const;
    pav::Contact prv_contact() const;

    const bool m_canStartChat;
    QPointer<EditableLabel> m_nicknameLabel;
    QPointer<wm::rillwork::ImageButton> m_resetName;
    QPointer<wm::rillwork::ImageButton> m_videoChatButton;
    QPointer<wm::rillwork::Label> m_tpaLabel;
    bool m_tpaTapConnected = false;
    QPointer<wm::rillwork::ActionItem> m_inviteAction;
    QPointer<wm::rillwork::ActionItem> m_startChatAction;
    QPointer<wm::rillwork::ActionItem> m_contactCardAction;
    // The picture's preview, from the editor's opener.
    QPointer<QObject> m_preview;
    QVariant m_videoChatAvailability;
};

}  // namespace pavui

#endif
