#include "pavui/profile/ContactProfilePart.h"

#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/MetaType.h"
#include "pav/PAVServices.h"
#include "pav/RequestManager.h"
#include "pav/SocialPlatformManager.h"
#include "pav/Tpa.h"
#include "pavui/AllServices.h"
#include "pavui/EditableLabel.h"
#include "pavui/SmartTextArea.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"
#include "pavui/deviceContacts.h"
#include "pavui/dropDownTexts.h"
#include "pavui/profile/ProfilePage.h"
#include "pavui/profile/profileTexts.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rtcservice/QAvailability.h"

#include <iterator>

namespace pavui {

namespace {

using namespace wm::rillwork;
using wm::rtcservice::AvailabilityIconData;
using wm::rtcservice::QAvailability;

const int st_onBar = 2;
const int st_submitKey = 8;

// The call button's normal, pressed and disabled pictures, by the availability icon's type.
const char* const st_callImages[][3] = {
    {"asset:///images/VideoVoiceChat/Videochat_Online.png", "asset:///images/VideoVoiceChat/Videochat_Pressed.png",
     "asset:///images/VideoVoiceChat/Videochat_Offline.png"},
    {"asset:///images/VideoVoiceChat/VoiceChat_Online.png", "asset:///images/VideoVoiceChat/VoiceChat_Pressed.png",
     "asset:///images/VideoVoiceChat/VoiceChat_Offline.png"},
    {"asset:///images/VideoVoiceChat/Videochat_Offline.png", "asset:///images/VideoVoiceChat/Videochat_Pressed.png",
     "asset:///images/VideoVoiceChat/Videochat_Offline.png"},
    {"asset:///images/VideoVoiceChat/VoiceChat_Offline.png", "asset:///images/VideoVoiceChat/VoiceChat_Pressed.png",
     "asset:///images/VideoVoiceChat/VoiceChat_Offline.png"},
};

AvailabilityIconData prv_iconOf(const QVariant& state) {
    if (state.userType() != pav::metaTypeId<QAvailability::ContactState>())
        return AvailabilityIconData::fromContact(QAvailability::ContactState());
    return AvailabilityIconData::fromContact(state.value<QAvailability::ContactState>());
}

}  // namespace

ContactProfilePart::ContactProfilePart(ProfilePage& editor, QSharedPointer<AllServices> services, Page* page,
                                       const QString& uri, bool canStartChat)
    : ProfileEditorPart(editor, std::move(services), page, uri), m_canStartChat(canStartChat) {}

SmartTextArea* ContactProfilePart::nameField() const { return m_nicknameLabel ? m_nicknameLabel->textArea() : nullptr; }

EditableLabel* ContactProfilePart::nicknameLabel() const { return m_nicknameLabel; }

pav::Contact ContactProfilePart::prv_contact() const {
    return m_services->pavServices()->contactManager()->contact(m_uri);
}

void ContactProfilePart::pro_setUpMode() {
    pro_setUpTop("ContactProfileTopControl.qml");
    prv_setUpNickname();
    m_resetName = pro_child<ImageButton>("resetDisplayName");
    if (m_resetName) connect(m_resetName, &ImageButton::clicked, this, &ContactProfilePart::onUserNameReset);
    m_videoChatButton = pro_child<ImageButton>("videoChatButtonIcon");
    if (m_videoChatButton)
        connect(m_videoChatButton, &ImageButton::clicked, this, &ContactProfilePart::onVideoChatButtonClicked);
    pro_setUpDetails("ContactProfileDetails.qml");
    if (m_details) m_tpaLabel = m_details->findChild<Label*>(QStringLiteral("tpaLabel"));
    prv_setUpActions();
    new iface::ObservableMonitor([this] { prv_refreshVideoChat(); }, this, QStringLiteral("profileVideoChat"));
    if (auto* segments = pro_child<SegmentedControl>("segmentedControl")) segments->setSelectedIndex(1);
}

void ContactProfilePart::pro_setUpDone() {
    m_services->pavServices()->socialPlatformManager()->requestProfileBoxItems(m_uri);
}

void ContactProfilePart::prv_setUpNickname() {
    m_nicknameLabel = new EditableLabel([this](const QString& text) { return pro_nameInvalid(text); },
                                        m_services->uiServices()->uiStyleManager(), textBounds::displayName);
    SmartTextArea* area = m_nicknameLabel->textArea();
    area->setObjectName(QStringLiteral("contactNameTextArea"));
    // The name the user gives the contact; cleared, the field says what it is for.
    area->setHintText(tr("Display name"));
    area->textStyle()->setBase(QVariant::fromValue(QStringLiteral("TitleText")));
    area->setSubmitKey(st_submitKey);
    // What the field is for once its name is cleared, as the own profile says it.
    area->setHintText(tr("Display name"));
    connect(area->inputProperties(), &TextInputProperties::submitted, this,
            &ContactProfilePart::onDisplayNameEnterClicked);
    connect(m_nicknameLabel, &EditableLabel::textChanged, this, &ContactProfilePart::onUserNameChanged);
    connect(area, &SmartTextArea::focusedChanged, this, &ContactProfilePart::onNameFocusChanged);
    if (auto* container = pro_child<Container>("editableLabelContainer"))
        container->insert(0, m_nicknameLabel);
    else
        m_nicknameLabel->setParent(this);
}

// The actions go on the bar with the refresh, as the contact's presence asks.
void ContactProfilePart::prv_setUpActions() {
    m_startChatAction = pro_action("startChat", "file:///usr/share/icons/ic_start_pav_chat.png");
    if (m_canStartChat) connect(m_startChatAction, &ActionItem::triggered, this, &ContactProfilePart::startChat);
    m_startChatAction->setEnabled(m_canStartChat);
    m_contactCardAction = pro_action("contactCard", "file:///usr/share/icons/ic_open_contacts.png");
    connect(m_contactCardAction, &ActionItem::triggered, this, &ContactProfilePart::openContactCard);
    m_inviteAction = pro_action("invite", "asset:///images/MainScreen/NavigationBar/invites.png");
    connect(m_inviteAction, &ActionItem::triggered, this, &ContactProfilePart::onInviteActionTriggered);
}

// Refresh

void ContactProfilePart::pro_refresh() {
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    if (contacts->contactsLoading()) return;
    prv_refreshActions();
    const pav::Contact contact = contacts->contact(m_uri);
    if (m_nicknameLabel) m_nicknameLabel->setText(contact.name());
    if (m_resetName) m_resetName->setVisible(!contact.nickname().isEmpty());
    if (m_details) {
        m_details->setProperty("personalMessageText", contact.personalMessage());
        m_details->setProperty("statusMessageText", statusDisplayText(contact.currentStatus()));
        m_details->setProperty("showBusyIcon", contact.showBusy());
    }
    pro_refreshPicture(m_uri);
    prv_refreshTpa(contact);
    pro_refreshLocation(contact);
}

void ContactProfilePart::prv_refreshActions() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    if (pav->contactManager()->contactPresence(m_uri) == 1) {
        bool pending = !pav->requestManager()->pendingContact(m_uri).id().isEmpty();
        const auto invitations = pav->requestManager()->pendingContactList();
        for (int i = 0; !pending && i < invitations->size(); ++i) pending = invitations->at(i).userUri() == m_uri;
        prv_placeAction(m_inviteAction, !pending);
        prv_placeAction(m_contactCardAction, false);
        prv_placeAction(m_startChatAction, false);
    } else {
        prv_placeAction(m_inviteAction, false);
        if (!prv_hasAction(m_contactCardAction)) {
            prv_placeAction(m_contactCardAction, true);
            prv_placeAction(m_startChatAction, true);
        }
    }
    if (m_barcodeAction) m_barcodeAction->setTitle(tr("Show"));
    if (m_inviteAction) m_inviteAction->setTitle(tr("Invite"));
    if (m_startChatAction) m_startChatAction->setTitle(tr("Open Chat"));
    if (m_contactCardAction) m_contactCardAction->setTitle(tr("Open"));
}

void ContactProfilePart::prv_refreshTpa(const pav::Contact& contact) {
    if (!m_tpaLabel || contact.personalMessageTpaUri().isEmpty()) return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const pav::Tpa tpa = pav->socialPlatformManager()->tpa(contact.personalMessageTpaUri());
    if (tpa.appName().isEmpty()) return;
    m_tpaLabel->setVisible(true);
    m_tpaLabel->setText(tpa.appName());
    const bool installed = pav->globalsManager()->profile().installedApps().contains(contact.personalMessageTpaUri());
    if (installed || !tpa.bazaarlyId().isEmpty()) {
        if (!m_tpaTapConnected)
            if (auto* tap = pro_tapHandler(m_tpaLabel))
                connect(tap, &TapHandler::tapped, this, &ContactProfilePart::onTpaLabelClicked);
        m_tpaTapConnected = true;
    } else {
        m_tpaLabel->textStyle()->setColor(Color::fromARGB(0xFF4A4A4A));
    }
}

void ContactProfilePart::prv_refreshVideoChat() {
    if (!m_videoChatButton) return;
    const QSharedPointer<VideoChatManager> videoChat = m_services->uiServices()->videoChatManager();
    if (!videoChat->videoChatEnabled()->get()) {
        m_videoChatButton->setVisible(false);
        return;
    }
    const pav::Contact contact = prv_contact();
    if (contact.pin().isEmpty()) return;
    m_videoChatAvailability = videoChat->availability(contact.pin())->get();
    const AvailabilityIconData icon = prv_iconOf(m_videoChatAvailability);
    m_videoChatButton->setVisible(icon.visible());
    if (icon.type() < 0 || icon.type() >= int(std::size(st_callImages))) return;
    const char* const* images = st_callImages[icon.type()];
    m_videoChatButton->setDefaultImageSource(QUrl(QLatin1String(images[0])));
    m_videoChatButton->setPressedImageSource(QUrl(QLatin1String(images[1])));
    m_videoChatButton->setDisabledImageSource(QUrl(QLatin1String(images[2])));
}

bool ContactProfilePart::prv_hasAction(ActionItem* action) const {
    if (!action || !m_page) return false;
    for (int i = 0; i < m_page->actionCount(); ++i)
        if (m_page->actionAt(i) == action) return true;
    return false;
}

void ContactProfilePart::prv_placeAction(ActionItem* action, bool shown) {
    if (!action || !m_page || shown == prv_hasAction(action)) return;
    if (shown) {
        m_page->addAction(action, st_onBar);
    } else {
        m_page->removeAction(action);
        // The page let go of it; it stays the part's.
        action->setParent(this);
    }
}

// The nickname

void ContactProfilePart::onUserNameChanged(QString text) {
    const std::optional<bool> refused = pro_nameEditRefused(text);
    if (!refused || pro_holdName()) return;
    if (!*refused) {
        const QString nickname = rewriteNameEmoticons(text.trimmed());
        if (!nickname.isEmpty() && nickname != prv_contact().name())
            m_services->pavServices()->contactManager()->setNickname(m_uri, nickname);
        m_emoticonButtonTapped = false;
    }
    m_displayNameEnterPressed = false;
}

void ContactProfilePart::onUserNameReset() {
    PAV_USER_EVENT("user name reset");
    m_services->pavServices()->contactManager()->setNickname(m_uri, QString());
}

// Picture and actions

void ContactProfilePart::showAvatar(TapEvent*) {
    PAV_USER_EVENT("showAvatar");
    delete m_preview.data();
    if (const auto& open = m_editor.navigation().openContactPicturePreview)
        m_preview = open(m_editor.pageContext(m_services), {m_uri, this});
}

void ContactProfilePart::startChat() {
    PAV_USER_EVENT("start chat");
    const pav::Conversation conversation =
        m_services->pavServices()->conversationManager()->conversationWithContact(m_uri);
    const SpNavigationContext navigation = m_editor.navigationContext();
    const NavigationCallbacks::ConversationPage& page = m_editor.navigation().conversationPage;
    if (conversation.conversationUri().isEmpty() || !navigation || !page) return;
    if (Activity* pane = page(m_editor.pageContext(m_services), {conversation.conversationUri()}))
        navigation->push(pane, true);
}

void ContactProfilePart::openContactCard() {
    PAV_USER_EVENT("open contact card");
    pavui::openContactCard(prv_contact().pin());
}

void ContactProfilePart::onInviteActionTriggered() {
    PAV_USER_EVENT("invite action triggered");
    const NavigationCallbacks::OpenComposeInvite& open = m_editor.navigation().openComposeInvite;
    if (!open) return;
    const pav::Contact contact = prv_contact();
    // Goes when the user closes it.
    wm::rillwork::Sheet* invite =
        open(m_editor.pageContext(m_services),
             {{this, &ContactProfilePart::handleComposeInviteClosed}, contact.pin(), contact.nickname()});
    if (invite) connect(invite, &wm::rillwork::AbstractDialog::closed, invite, &QObject::deleteLater);
}

void ContactProfilePart::handleComposeInviteClosed() { PAV_USER_EVENT("compose invite closed"); }

void ContactProfilePart::onTpaLabelClicked(TapEvent*) {
    PAV_USER_EVENT("TPA Label Clicked");
    m_services->pavServices()->socialPlatformManager()->tagClicked(prv_contact().personalMessageTpaUri());
}

void ContactProfilePart::onVideoChatButtonClicked() {
    PAV_USER_EVENT("ProfilePage::onVideoChatButtonClicked");
    const AvailabilityIconData icon = prv_iconOf(m_videoChatAvailability);
    m_services->uiServices()->videoChatManager()->startCall(m_editor.activityContext(), prv_contact(), icon.startCall(),
                                                            icon.type(), icon.errorMessage());
}

}  // namespace pavui
