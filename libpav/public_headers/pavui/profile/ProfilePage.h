// The full-screen profile page. For the local user it edits the display name, the personal message
// and the status; for anyone else it shows the contact's profile, edits the local nickname and
// offers chat, call, invitation and contact card. Which one it is the page learns once the local
// profile has arrived: it then builds the own or the contact's part (ProfileEditorPart).
#ifndef PAVUI_PROFILEPAGE_H
#define PAVUI_PROFILEPAGE_H

#include "pavui/Activity.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/PageContext.h"
#include "pavui/ViewProfileParams.h"
#include "pavui/profile/ProfileEditorPart.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;
class CustomStatusEditor;
class EditableLabel;
class ProfileEditorPart;
class SmartTextArea;

class ProfilePage : public Activity {
    Q_OBJECT
public:
    // canStartChat: whether "Open Chat" is live (0 from pages already inside a chat).
    ProfilePage(const PageContext& context, const QString& uri, int canStartChat);
    ProfilePage(const PageContext& context, const ViewProfileParams& params);
    ~ProfilePage() override;

    wm::rillwork::Page* page() override { return m_page; }
    // The openers of the pages and sheets this page opens; viewProfile is handed on to the chats.
    void setNavigation(NavigationCallbacks navigation);
    const NavigationCallbacks& navigation() const { return m_navigation; }
    const OpenProfileCallback& viewProfile() const { return m_navigation.viewProfile; }

    const QString& uri() const { return m_uri; }
    // Known once the local profile has arrived.
    bool isMe() const { return m_isMe; }
    bool isSetUp() const { return m_setUp; }
    // The own or the contact's part; null before the local profile has arrived.
    ProfileEditorPart* part() const;
    // Own mode: the name and personal message fields; contact mode: the nickname label.
    SmartTextArea* nameField() const;
    SmartTextArea* personalMessageField() const;
    EditableLabel* nicknameLabel() const;
    CustomStatusEditor* customStatusEditor() const;
    // The own barcode's sheet; null without the opener.
    QObject* barcodeSheet() const;

    void onVisibilityChanged(bool visible) override;

private:
    bool prv_decideMode();

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    QString m_uri;
    bool m_isMe = false;
    bool m_canStartChat = false;
    bool m_setUp = false;
    NavigationCallbacks m_navigation;
    QPointer<ProfileEditorPart> m_part;
};

}  // namespace pavui

#endif
