// The full-screen profile page. For the local user it edits the display name, the personal message
// and the status; for anyone else it shows the contact's profile, edits the local nickname and
// offers chat, call, invitation and contact card. Both modes show the picture, the location, the
// user's recent updates and the boxes applications keep in the profile.
#ifndef PAVUI_PROFILEEDITOR_H
#define PAVUI_PROFILEEDITOR_H

#include "iface/ObservableListImpl.h"
#include "pav/Contact.h"
#include "pav/ProfileBox.h"
#include "pav/RecentUpdate.h"
#include "pav/StatusType.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "pavui/UpdatesElement.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

#include <functional>

class QTemporaryFile;

namespace wm::rillwork {
class AbstractTextControl;
class ActionItem;
class Container;
class DataModel;
class ImageButton;
class Label;
class ListView;
class TapEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class BarcodeSheet;
class ContactPicturePreview;
class CustomStatusEditor;
class DropDownDataModelAdapter;
class EditableLabel;
class EmoticonHandler;
class SmartTextArea;

class ProfileEditor : public Activity {
    Q_OBJECT
public:
    // canStartChat: whether "Open Chat" is live (0 from pages already inside a chat).
    ProfileEditor(const PageContext& context, const QString& uri, int canStartChat);
    ProfileEditor(const PageContext& context, const ViewProfileParams& params);
    ~ProfileEditor() override;

    wm::rillwork::Page* page() override { return m_page; }
    // The opener handed on to the chats this page opens.
    void setViewProfile(OpenProfileCallback viewProfile) { m_viewProfile = std::move(viewProfile); }

    const QString& uri() const { return m_uri; }
    // Known once the local profile has arrived.
    bool isMe() const { return m_isMe; }
    bool isSetUp() const { return m_setUp; }
    // Own mode: the name and personal message fields; contact mode: the nickname label.
    SmartTextArea* nameField() const;
    SmartTextArea* personalMessageField() const;
    EditableLabel* nicknameLabel() const;
    CustomStatusEditor* customStatusEditor() const { return m_customStatusEditor.data(); }
    BarcodeSheet* barcodeSheet() const { return m_barcodeSheet.data(); }

    void onVisibilityChanged(bool visible) override;

public slots:
    void onUserNameChanged(QString text);
    void onPersonalMessageChanged(QString text);
    void onStatusChanged(int index);
    void customEditorClosed();
    void showAvatar(wm::rillwork::TapEvent* event);
    void onDisplayNameEnterClicked();
    void onPersonalMessageEnterClicked();
    void onNameFocusChanged(bool focused);
    void onPersonalMessageFocusChanged(bool focused);
    void handleComposeInviteClosed();
    void onInviteActionTriggered();
    void onCancelled();
    void onUserNameReset();
    void onTpaLabelClicked(wm::rillwork::TapEvent* event);
    void onVideoChatButtonClicked();
    void startChat();
    void openContactCard();
    void showBarcodeSheet();
    void onEmoticonButtonTapped(wm::rillwork::TapEvent* event);
    void handleEditShortcutPressed();
    void handleShortcutScrollBottom();
    void handleShortcutScrollTop();
    void onShowVkb(bool show);
    void onEmoticonSelected(QString code);
    void touchHandlerHideEmoticons();

private:
    enum class Field { None, Name, PersonalMessage };

    bool prv_decideMode();
    void prv_setUp();
    void prv_setUpOwn();
    void prv_setUpContact();
    void prv_setUpLists();
    void prv_setUpEmoticons();
    void prv_refresh();
    void prv_refreshOwn();
    void prv_refreshContact();
    void prv_refreshLocation(const pav::Contact& profile, QObject* details);
    void prv_refreshVideoChat();
    void prv_refreshEmptyStates();
    bool prv_nameInvalid(const QString& text);
    void prv_commitName(const QString& name);
    bool prv_commitPersonalMessage(const QString& message);
    void prv_focusChanged(Field field, bool focused);
    SmartTextArea* prv_fieldArea(Field field) const;
    void prv_scroll(bool toEnd);
    void prv_placeAction(wm::rillwork::ActionItem* action, bool shown);
    bool prv_hasAction(wm::rillwork::ActionItem* action) const;
    // A null slot leaves the action unconnected.
    wm::rillwork::ActionItem* prv_action(const char* name, const char* image, void (ProfileEditor::*slot)());
    pav::Contact prv_contact() const;
    template <class T = QObject>
    T* prv_child(const char* name) const;

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    QString m_uri;
    bool m_isMe = false;
    bool m_canStartChat = false;
    bool m_setUp = false;
    bool m_refreshing = false;
    OpenProfileCallback m_viewProfile;

    QSharedPointer<BarcodeSheet> m_barcodeSheet;
    QSharedPointer<CustomStatusEditor> m_customStatusEditor;
    QPointer<DropDownDataModelAdapter> m_statusAdapter;
    QPointer<wm::rillwork::Container> m_topControl;
    QPointer<wm::rillwork::Container> m_details;
    QPointer<SmartTextArea> m_nameArea;
    QPointer<SmartTextArea> m_personalMessageArea;
    QPointer<EditableLabel> m_nicknameLabel;
    QPointer<wm::rillwork::ImageButton> m_resetName;
    QPointer<wm::rillwork::ImageButton> m_videoChatButton;
    QPointer<wm::rillwork::Label> m_tpaLabel;
    bool m_tpaTapConnected = false;
    QPointer<wm::rillwork::ActionItem> m_barcodeAction;
    QPointer<wm::rillwork::ActionItem> m_inviteAction;
    QPointer<wm::rillwork::ActionItem> m_startChatAction;
    QPointer<wm::rillwork::ActionItem> m_contactCardAction;
    QPointer<wm::rillwork::Control> m_emoticonArea;
    QPointer<EmoticonHandler> m_emoticonHandler;
    QPointer<ContactPicturePreview> m_preview;

    bool m_displayNameEnterPressed = false;
    bool m_personalMessageEnterPressed = false;
    bool m_nameFocused = false;
    bool m_personalMessageFocused = false;
    bool m_emoticonButtonTapped = false;
    // A commit the emoticon button held back, sent on Enter or when the other field takes focus.
    bool m_nameHeld = false;
    bool m_messageHeld = false;
    Field m_lastFocusedField = Field::None;
    QVariant m_videoChatAvailability;

    iface::ObservableList<pav::RecentUpdate> m_recentUpdates;
    iface::ObservableList<pav::ProfileBox> m_allBoxes;
    iface::ObservableList<UpdatesElement> m_updates;
    iface::ObservableList<pav::ProfileBox> m_profileBoxes;
};

}  // namespace pavui

#endif
