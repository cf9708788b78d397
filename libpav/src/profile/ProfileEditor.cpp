#include "pavui/ProfileEditor.h"

#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pav/RecentUpdateManager.h"
#include "pav/RequestManager.h"
#include "pav/SocialPlatformManager.h"
#include "pav/StatusManager.h"
#include "pav/Tpa.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "pavui/AllServices.h"
#include "pavui/AvatarEditor.h"
#include "pavui/BarcodeSheet.h"
#include "pavui/ComposeInvite.h"
#include "pavui/ContactPicturePreview.h"
#include "pavui/ConversationPane.h"
#include "pavui/CustomStatusEditor.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/DropDownDataModelAdapter.h"
#include "pavui/DropDownOptionManager.h"
#include "pavui/EditableLabel.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/LocaleManager.h"
#include "pavui/ProfileBoxListItem.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/TimestampManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/UserUpdateListItem.h"
#include "pavui/VideoChatManager.h"
#include "pavui/deviceContacts.h"
#include "pavui/dropDownTexts.h"
#include "pavui/profileLists.h"
#include "pavui/profileTexts.h"
#include "pavui/registerControlTypes.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rtcservice/QAvailability.h"

#include <QtCore/QScopedValueRollback>
#include <QtCore/QTemporaryFile>

namespace pavui {

namespace {

using namespace wm::rillwork;
using wm::rtcservice::AvailabilityIconData;
using wm::rtcservice::QAvailability;

const int st_onBar = 2;
const int st_submitKey = 8;
const int st_editShortcut = 61985;
const int st_scrollTopShortcut = 61520;
const int st_scrollBottomShortcut = 61527;

void prv_logProfileChanged(const char* action) {
    pav_ccl::PAVCclEventAttributes attributes;
    attributes.add(QStringLiteral("action"), QLatin1String(action));
    pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onProfileChanged"), attributes);
}

AvailabilityIconData prv_iconOf(const QVariant& state) {
    if (state.userType() != pav::metaTypeId<QAvailability::ContactState>())
        return AvailabilityIconData::fromContact(QAvailability::ContactState());
    return AvailabilityIconData::fromContact(state.value<QAvailability::ContactState>());
}

void prv_setImages(ImageButton* button, const char* normal, const char* pressed, const char* disabled) {
    button->setDefaultImageSource(QUrl(QLatin1String(normal)));
    button->setPressedImageSource(QUrl(QLatin1String(pressed)));
    button->setDisabledImageSource(QUrl(QLatin1String(disabled)));
}

template <class T>
T* prv_create(const char* name) {
    return QmlDocumentMgr::instance()->createRootObject<T>(QStringLiteral("asset:///") + QLatin1String(name));
}

void prv_tapTo(Control* control, ProfileEditor* receiver, void (ProfileEditor::*slot)(TapEvent*)) {
    if (!control) return;
    auto* tap = new TapHandler(control);
    QObject::connect(tap, &TapHandler::tapped, receiver, slot);
    control->addGestureHandler(tap);
}

}  // namespace

ProfileEditor::ProfileEditor(const PageContext& context, const QString& uri, int canStartChat)
    : Activity(context.navigation, context.activity),
      m_services(context.services),
      m_uri(uri),
      m_canStartChat(canStartChat != 0) {
    registerControlTypes();
    m_page = prv_create<Page>("ProfilePage.qml");
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "ProfileEditor: no page";
        return;
    }
    if (prv_decideMode()) return;
    PAV_LOG(pav::LogFilter::Info) << "GlobalsManager::isMe is in pending state";
    new iface::RunUntilTrue([this] { return prv_decideMode(); }, this);
}

ProfileEditor::ProfileEditor(const PageContext& context, const ViewProfileParams& params)
    : ProfileEditor(context, params.userUri(), params.firstFlag() ? 1 : 0) {}

ProfileEditor::~ProfileEditor() {
    if (m_services) m_services->pavServices()->groupManager()->setPersonalQRCodeDisplayed(false, QString());
    delete m_emoticonHandler.data();
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

template <class T>
T* ProfileEditor::prv_child(const char* name) const {
    return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
}

SmartTextArea* ProfileEditor::personalMessageField() const { return m_personalMessageArea; }

EditableLabel* ProfileEditor::nicknameLabel() const { return m_nicknameLabel; }

SmartTextArea* ProfileEditor::nameField() const {
    return m_nicknameLabel ? m_nicknameLabel->textArea() : m_nameArea.data();
}

pav::Contact ProfileEditor::prv_contact() const { return m_services->pavServices()->contactManager()->contact(m_uri); }

bool ProfileEditor::prv_decideMode() {
    switch (m_services->pavServices()->globalsManager()->isMe(m_uri)) {
    case pav::GlobalsManager::Me: m_isMe = true; break;
    case pav::GlobalsManager::NotMe: m_isMe = false; break;
    default: return false;
    }
    prv_setUp();
    return true;
}

void ProfileEditor::prv_setUp() {
    m_barcodeSheet.reset(new BarcodeSheet(m_services, activityContext(), m_uri), &QObject::deleteLater);
    m_barcodeAction = prv_action("showBarcodeSheet", "asset:///images/QRCode.png", &ProfileEditor::showBarcodeSheet);
    m_page->addAction(m_barcodeAction, st_onBar);
    if (m_isMe)
        prv_setUpOwn();
    else
        prv_setUpContact();
    for (const auto& shortcut : {std::make_pair(st_editShortcut, &ProfileEditor::handleEditShortcutPressed),
                                 std::make_pair(st_scrollTopShortcut, &ProfileEditor::handleShortcutScrollTop),
                                 std::make_pair(st_scrollBottomShortcut, &ProfileEditor::handleShortcutScrollBottom)}) {
        auto* key = new SystemShortcut(shortcut.first);
        connect(key, &SystemShortcut::triggered, this, shortcut.second);
        m_page->addShortcut(key);
    }
    new iface::ObservableMonitor([this] { prv_refresh(); }, this, QStringLiteral("profileRefresh"));
    prv_setUpEmoticons();
    prv_setUpLists();
    if (!m_isMe) m_services->pavServices()->socialPlatformManager()->requestProfileBoxItems(m_uri);
    m_setUp = true;
}

ActionItem* ProfileEditor::prv_action(const char* name, const char* image, void (ProfileEditor::*slot)()) {
    auto* action = new ActionItem(this);
    action->setObjectName(QLatin1String(name));
    action->setImageSource(QUrl(QLatin1String(image)));
    if (slot) connect(action, &ActionItem::triggered, this, slot);
    return action;
}

void ProfileEditor::prv_setUpOwn() {
    auto* top = prv_create<Container>("ProfileTopControl.qml");
    if (auto* banner = prv_child<Container>("profileBannerContainer"); banner && top) banner->insert(0, top);
    m_topControl = top;
    if (top) {
        prv_tapTo(top->findChild<Control*>(QStringLiteral("avatarImageView")), this, &ProfileEditor::showAvatar);
        m_nameArea = top->findChild<SmartTextArea*>(QStringLiteral("contactNameTextArea"));
    }
    if (m_nameArea) {
        m_nameArea->setValidator([this](const QString& text) { return prv_nameInvalid(text); });
        m_nameArea->setMax(64);
        m_nameArea->setSubmitKey(st_submitKey);
        connect(m_nameArea, &SmartTextArea::textChanged, this, &ProfileEditor::onUserNameChanged);
        connect(m_nameArea->inputProperties(), &TextInputProperties::submitted, this,
                &ProfileEditor::onDisplayNameEnterClicked);
        connect(m_nameArea, &SmartTextArea::focusedChanged, this, &ProfileEditor::onNameFocusChanged);
    }
    auto* details = prv_create<Container>("ProfileDetailsControl.qml");
    if (auto* container = prv_child<Container>("detailsContainer"); container && details) container->insert(0, details);
    m_details = details;
    if (details) m_personalMessageArea = details->findChild<SmartTextArea*>(QStringLiteral("personalMessageTextArea"));
    if (m_personalMessageArea) {
        m_personalMessageArea->setMax(160);
        m_personalMessageArea->setValidator([](const QString&) { return false; });
        m_personalMessageArea->setSubmitKey(st_submitKey);
        m_personalMessageArea->setHintText(tr("What's on your mind?"));
        connect(m_personalMessageArea, &SmartTextArea::textChanged, this, &ProfileEditor::onPersonalMessageChanged);
        connect(m_personalMessageArea->inputProperties(), &TextInputProperties::submitted, this,
                &ProfileEditor::onPersonalMessageEnterClicked);
        connect(m_personalMessageArea, &SmartTextArea::focusedChanged, this,
                &ProfileEditor::onPersonalMessageFocusChanged);
    }
    if (auto* dropDown = prv_child<DropDown>("statusDropDown")) {
        const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
        const auto entries =
            statusEntries(iface::ObservableList<pav::StatusType>(pav->statusManager()->statuses().data()));
        m_statusAdapter = new DropDownDataModelAdapter(dropDown, new pav::DataModelAdapter<pav::StatusType>(entries),
                                                       new StatusDropDownManager);
        connect(dropDown, &DropDown::selectedIndexChanged, this, &ProfileEditor::onStatusChanged);
    }
    m_customStatusEditor.reset(new CustomStatusEditor(m_services, navigationContext(), activityContext()),
                               &QObject::deleteLater);
    if (m_customStatusEditor->sheet())
        connect(m_customStatusEditor->sheet(), &Sheet::closed, this, &ProfileEditor::customEditorClosed);
    new iface::ObservableMonitor(
        [this] {
            if (!m_nameArea) return;
            LocaleManager::trackLocale();
            const QString text = m_nameArea->text();
            if (m_nameArea->isInvalid() && text.trimmed().isEmpty())
                m_nameArea->setHintText(tr("Display name cannot be empty"));
            else
                m_nameArea->setHintText(tr("Display name"));
        },
        this, QStringLiteral("profileNameHint"));
}

void ProfileEditor::prv_setUpContact() {
    auto* top = prv_create<Container>("ContactProfileTopControl.qml");
    if (auto* banner = prv_child<Container>("profileBannerContainer"); banner && top) banner->insert(0, top);
    m_topControl = top;
    if (top) prv_tapTo(top->findChild<Control*>(QStringLiteral("avatarImageView")), this, &ProfileEditor::showAvatar);
    m_nicknameLabel = new EditableLabel([this](const QString& text) { return prv_nameInvalid(text); },
                                        m_services->uiServices()->uiStyleManager(), 64);
    SmartTextArea* area = m_nicknameLabel->textArea();
    area->setObjectName(QStringLiteral("contactNameTextArea"));
    area->textStyle()->setBase(QVariant::fromValue(QStringLiteral("TitleText")));
    area->setSubmitKey(st_submitKey);
    connect(area->inputProperties(), &TextInputProperties::submitted, this, &ProfileEditor::onDisplayNameEnterClicked);
    connect(m_nicknameLabel, &EditableLabel::textChanged, this, &ProfileEditor::onUserNameChanged);
    connect(area, &SmartTextArea::focusedChanged, this, &ProfileEditor::onNameFocusChanged);
    if (auto* container = prv_child<Container>("editableLabelContainer"))
        container->insert(0, m_nicknameLabel);
    else
        m_nicknameLabel->setParent(this);
    m_resetName = prv_child<ImageButton>("resetDisplayName");
    if (m_resetName) connect(m_resetName, &ImageButton::clicked, this, &ProfileEditor::onUserNameReset);
    m_videoChatButton = prv_child<ImageButton>("videoChatButtonIcon");
    if (m_videoChatButton)
        connect(m_videoChatButton, &ImageButton::clicked, this, &ProfileEditor::onVideoChatButtonClicked);
    auto* details = prv_create<Container>("ContactProfileDetails.qml");
    if (auto* container = prv_child<Container>("detailsContainer"); container && details) container->insert(0, details);
    m_details = details;
    if (details) m_tpaLabel = details->findChild<Label*>(QStringLiteral("tpaLabel"));
    m_startChatAction = prv_action("startChat", "file:///usr/share/icons/ic_start_pav_chat.png",
                                   m_canStartChat ? &ProfileEditor::startChat : nullptr);
    m_startChatAction->setEnabled(m_canStartChat);
    m_contactCardAction =
        prv_action("contactCard", "file:///usr/share/icons/ic_open_contacts.png", &ProfileEditor::openContactCard);
    m_inviteAction = prv_action("invite", "asset:///images/MainScreen/NavigationBar/invites.png",
                                &ProfileEditor::onInviteActionTriggered);
    new iface::ObservableMonitor([this] { prv_refreshVideoChat(); }, this, QStringLiteral("profileVideoChat"));
    if (auto* segments = prv_child<SegmentedControl>("segmentedControl")) segments->setSelectedIndex(1);
}

void ProfileEditor::prv_setUpLists() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    m_recentUpdates = iface::ObservableList<pav::RecentUpdate>(pav->recentUpdateManager()->recentUpdates().data());
    const QString uri = m_uri;
    const QExplicitlySharedDataPointer<pav::OptionsManager> options = pav->optionsManager();
    m_updates = profileUpdates(m_recentUpdates, [uri, options](const pav::RecentUpdate& update) {
        if (update.userUri() != uri) return false;
        if (options->value(QStringLiteral("musicUpdate")).toBool()) return true;
        return update.type() != QLatin1String("NowPlayingMessage") &&
               update.type() != QLatin1String("NOW_PLAYING_MESSAGE");
    });
    const QSharedPointer<pav::SocialPlatformManager> platform = pav->socialPlatformManager();
    m_allBoxes = iface::ObservableList<pav::ProfileBox>(platform->profileBoxes().data());
    m_profileBoxes = profileBoxes(m_allBoxes, m_uri, applicationNames(platform));
    if (auto* list = prv_child<ListView>("updatesListView")) {
        list->setListItemProvider(new UserUpdateListItemManager(m_services, navigationContext(), activityContext(),
                                                                QSharedPointer<ProfileViewCallbacks>()));
        list->setDataModel(new pav::DataModelAdapter<UpdatesElement>(m_updates, this));
    }
    if (auto* list = prv_child<ListView>("boxesListView")) {
        list->setListItemProvider(new ProfileBoxListItemManager(m_services, navigationContext(), activityContext(),
                                                                QSharedPointer<ProfileBoxListItemCallbacks>()));
        list->setDataModel(new pav::DataModelAdapter<pav::ProfileBox>(m_profileBoxes, this));
    }
    new iface::ObservableMonitor([this] { prv_refreshEmptyStates(); }, this, QStringLiteral("profileEmptyStates"));
}

void ProfileEditor::prv_refreshEmptyStates() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    if (!pav->recentUpdateManager()->isLoading())
        m_page->setProperty("showEmptyUpdateContainer", m_updates.size() == 0);
    if (!pav->socialPlatformManager()->profileBoxes()->isLoading())
        if (auto* boxes = prv_child("profileBoxTimeLineContent"))
            boxes->setProperty("showEmptyContainer", m_profileBoxes.size() == 0);
}

void ProfileEditor::prv_setUpEmoticons() {
    auto* area = prv_create<Container>("EmoticonInputArea.qml");
    if (!area) return;
    area->setVerticalAlignment(1);
    area->setHorizontalAlignment(3);
    m_emoticonArea = area;
    connect(area, SIGNAL(showVkb(bool)), this, SLOT(onShowVkb(bool)));
    if (auto* emoticons = area->findChild<Container*>(QStringLiteral("emoticons")))
        connect(emoticons, SIGNAL(emoticonSelected(QString)), this, SLOT(onEmoticonSelected(QString)));
    if (auto* bottom = prv_child<Control>("profileBottomControl"))
        connect(bottom, &Control::touch, this, &ProfileEditor::touchHandlerHideEmoticons);
    m_emoticonHandler =
        new EmoticonHandler(area, m_page, m_services->uiServices()->vkbManager(), nullptr, true, 141, 105);
    prv_tapTo(area->findChild<Control*>(QStringLiteral("vkbOrEmoticonButton")), this,
              &ProfileEditor::onEmoticonButtonTapped);
    if (auto* bottom = prv_child<Container>("bottomContainer"))
        bottom->add(area);
    else
        area->setParent(m_page);
}

// Refresh

void ProfileEditor::prv_refresh() {
    if (!m_page) return;
    // The texts set here are the stored ones: no toasts, no commits.
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    if (m_isMe)
        prv_refreshOwn();
    else
        prv_refreshContact();
}

void ProfileEditor::prv_refreshOwn() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const pav::Contact profile = pav->globalsManager()->profile();
    if (auto* avatar = m_topControl ? m_topControl->findChild<QObject*>(QStringLiteral("avatarImageView")) : nullptr)
        if (const auto picture = pav->avatarManager()->getAvatar(profile.uri()))
            avatar->setProperty("image", QVariant::fromValue(*picture));
    if (m_nameArea) m_nameArea->setText(profile.name(), false);
    if (m_personalMessageArea) m_personalMessageArea->setText(profile.personalMessage(), false);
    const int statusId = pav->globalsManager()->statusMessageId();
    if (m_statusAdapter) m_statusAdapter->select(pav->statusManager()->status(statusId, -1));
    prv_refreshLocation(profile, m_details);
    if (m_barcodeAction) m_barcodeAction->setTitle(tr("Show Barcode"));
}

void ProfileEditor::prv_refreshContact() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QSharedPointer<pav::ContactManager> contacts = pav->contactManager();
    if (contacts->contactsLoading()) return;
    if (contacts->contactPresence(m_uri) == 1) {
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
    const pav::Contact contact = contacts->contact(m_uri);
    if (m_nicknameLabel) m_nicknameLabel->setText(contact.name());
    if (m_resetName) m_resetName->setVisible(!contact.nickname().isEmpty());
    if (m_details) {
        m_details->setProperty("personalMessageText", contact.personalMessage());
        m_details->setProperty("statusMessageText", statusDisplayText(contact.currentStatus()));
        m_details->setProperty("showBusyIcon", contact.showBusy());
    }
    if (auto* avatar = m_topControl ? m_topControl->findChild<QObject*>(QStringLiteral("avatarImageView")) : nullptr)
        if (const auto picture = pav->avatarManager()->getAvatar(m_uri))
            avatar->setProperty("image", QVariant::fromValue(*picture));
    if (m_tpaLabel && !contact.personalMessageTpaUri().isEmpty()) {
        const pav::Tpa tpa = pav->socialPlatformManager()->tpa(contact.personalMessageTpaUri());
        if (!tpa.appName().isEmpty()) {
            m_tpaLabel->setVisible(true);
            m_tpaLabel->setText(tpa.appName());
            const bool installed =
                pav->globalsManager()->profile().installedApps().contains(contact.personalMessageTpaUri());
            if (installed || !tpa.bazaarlyId().isEmpty()) {
                if (!m_tpaTapConnected) prv_tapTo(m_tpaLabel, this, &ProfileEditor::onTpaLabelClicked);
                m_tpaTapConnected = true;
            } else {
                m_tpaLabel->textStyle()->setColor(Color::fromARGB(0xFF4A4A4A));
            }
        }
    }
    prv_refreshLocation(contact, m_details);
}

void ProfileEditor::prv_refreshLocation(const pav::Contact& profile, QObject* details) {
    if (!details) return;
    details->setProperty("showLocationField", profile.showLocationTimezone());
    if (!profile.showLocationTimezone()) return;
    details->setProperty("locationString",
                         m_services->uiServices()->timestampManager()->formatLocalTimeInZone(profile.timezone()));
    details->setProperty("flagString", locationFlagText(profile.location()));
}

void ProfileEditor::prv_refreshVideoChat() {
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
    switch (icon.type()) {
    case 0:
        prv_setImages(m_videoChatButton, "asset:///images/VideoVoiceChat/Videochat_Online.png",
                      "asset:///images/VideoVoiceChat/Videochat_Pressed.png",
                      "asset:///images/VideoVoiceChat/Videochat_Offline.png");
        break;
    case 2:
        prv_setImages(m_videoChatButton, "asset:///images/VideoVoiceChat/Videochat_Offline.png",
                      "asset:///images/VideoVoiceChat/Videochat_Pressed.png",
                      "asset:///images/VideoVoiceChat/Videochat_Offline.png");
        break;
    case 1:
        prv_setImages(m_videoChatButton, "asset:///images/VideoVoiceChat/VoiceChat_Online.png",
                      "asset:///images/VideoVoiceChat/VoiceChat_Pressed.png",
                      "asset:///images/VideoVoiceChat/VoiceChat_Offline.png");
        break;
    case 3:
        prv_setImages(m_videoChatButton, "asset:///images/VideoVoiceChat/VoiceChat_Offline.png",
                      "asset:///images/VideoVoiceChat/VoiceChat_Pressed.png",
                      "asset:///images/VideoVoiceChat/VoiceChat_Offline.png");
        break;
    default: break;
    }
}

bool ProfileEditor::prv_hasAction(ActionItem* action) const {
    if (!action || !m_page) return false;
    for (int i = 0; i < m_page->actionCount(); ++i)
        if (m_page->actionAt(i) == action) return true;
    return false;
}

void ProfileEditor::prv_placeAction(ActionItem* action, bool shown) {
    if (!action || !m_page || shown == prv_hasAction(action)) return;
    if (shown) {
        m_page->addAction(action, st_onBar);
    } else {
        m_page->removeAction(action);
        // The page let go of it; it stays the editor's.
        action->setParent(this);
    }
}

// Names and messages

bool ProfileEditor::prv_nameInvalid(const QString& text) {
    if (m_refreshing) return false;
    SmartTextArea* area = nameField();
    switch (displayNameError(text)) {
    case NameError::ColonOrComma:
        if (area) area->setHintText(tr("Display name"));
        if (activityContext()) activityContext()->showSystemToast(tr("Colon or comma is not allowed in display name"));
        return true;
    case NameError::Empty:
        if (area) area->setHintText(tr("Display name cannot be empty"));
        if (activityContext()) activityContext()->showSystemToast(tr("Display name cannot be empty"));
        return true;
    case NameError::None: break;
    }
    if (area) area->setHintText(tr("Display name"));
    return false;
}

void ProfileEditor::onUserNameChanged(QString text) {
    SmartTextArea* area = nameField();
    if (!area || m_refreshing) return;
    // Committed with the focus still in the field (Enter), the text has not been validated yet.
    const bool invalid = area->isFocused() ? prv_nameInvalid(text) : area->isInvalid();
    if (m_isMe) {
        if (invalid) return;
        area->setHintText(tr("Display name"));
        const QString name = rewriteNameEmoticons(text.trimmed());
        if (!m_displayNameEnterPressed && !m_personalMessageFocused && m_emoticonButtonTapped) {
            m_nameHeld = true;
            return;
        }
        m_nameHeld = false;
        prv_commitName(name);
        m_displayNameEnterPressed = false;
        return;
    }
    if (!m_displayNameEnterPressed && m_emoticonButtonTapped) {
        m_nameHeld = true;
        return;
    }
    m_nameHeld = false;
    if (!invalid) {
        const QString nickname = rewriteNameEmoticons(text.trimmed());
        if (!nickname.isEmpty() && nickname != prv_contact().name())
            m_services->pavServices()->contactManager()->setNickname(m_uri, nickname);
        m_emoticonButtonTapped = false;
    }
    m_displayNameEnterPressed = false;
}

void ProfileEditor::prv_commitName(const QString& name) {
    const QSharedPointer<pav::GlobalsManager> globals = m_services->pavServices()->globalsManager();
    pav::Contact profile = globals->profile();
    if (name.isEmpty() || name == profile.name()) return;
    // Only the name changes; every other field stays as stored.
    profile.setDisplayName(name);
    globals->setProfile(profile);
    prv_logProfileChanged("UsernameChanged");
}

void ProfileEditor::onPersonalMessageChanged(QString text) {
    if (m_refreshing) return;
    if (!m_personalMessageEnterPressed && !m_nameFocused && m_emoticonButtonTapped) {
        m_messageHeld = true;
        return;
    }
    m_messageHeld = false;
    if (prv_commitPersonalMessage(text.trimmed())) m_personalMessageEnterPressed = false;
}

bool ProfileEditor::prv_commitPersonalMessage(const QString& message) {
    const QSharedPointer<pav::GlobalsManager> globals = m_services->pavServices()->globalsManager();
    pav::Contact profile = globals->profile();
    if (message == profile.personalMessage()) return false;
    profile.setPersonalMessage(message);
    globals->setProfile(profile);
    prv_logProfileChanged("PersonalMessageChanged");
    return true;
}

void ProfileEditor::onUserNameReset() {
    PAV_USER_EVENT("user name reset");
    m_services->pavServices()->contactManager()->setNickname(m_uri, QString());
}

// Status

void ProfileEditor::onStatusChanged(int index) {
    PAV_USER_EVENT("statusChanged");
    auto* dropDown = prv_child<DropDown>("statusDropDown");
    if (index < 0 || !dropDown || !m_statusAdapter) return;
    if (index == dropDown->count() - 1) {
        if (m_customStatusEditor && m_customStatusEditor->sheet()) m_customStatusEditor->sheet()->open();
        return;
    }
    const int id = m_statusAdapter->elementAt(index).value<pav::StatusType>().id();
    const QSharedPointer<pav::GlobalsManager> globals = m_services->pavServices()->globalsManager();
    if (id == globals->statusMessageId()) return;
    globals->setStatusMessageId(id);
    prv_logProfileChanged("StatusChanged");
}

void ProfileEditor::customEditorClosed() {
    PAV_USER_EVENT("editorClosed");
    if (!m_statusAdapter) return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    m_statusAdapter->select(pav->statusManager()->status(pav->globalsManager()->statusMessageId(), -1));
}

// Picture

void ProfileEditor::showAvatar(TapEvent*) {
    PAV_USER_EVENT("showAvatar");
    if (m_isMe) {
        AvatarEditor::openForOwnPicture(pageContext(m_services), this);
        return;
    }
    delete m_preview.data();
    m_preview = new ContactPicturePreview(m_services->pavServices(), this);
    m_preview->preview(m_uri);
}

void ProfileEditor::onVisibilityChanged(bool visible) {
    if (!m_topControl) return;
    if (auto* avatar = m_topControl->findChild<QObject*>(QStringLiteral("avatarImageView")))
        QMetaObject::invokeMethod(avatar, visible ? "startAnimation" : "stopAnimation");
}

// Actions

void ProfileEditor::startChat() {
    PAV_USER_EVENT("start chat");
    const pav::Conversation conversation =
        m_services->pavServices()->conversationManager()->conversationWithContact(m_uri);
    if (conversation.conversationUri().isEmpty() || !navigationContext()) return;
    navigationContext()->push(
        ConversationPane::create(pageContext(m_services), m_viewProfile, conversation.conversationUri(), true, false),
        true);
}

void ProfileEditor::openContactCard() {
    PAV_USER_EVENT("open contact card");
    pavui::openContactCard(prv_contact().pin());
}

void ProfileEditor::onInviteActionTriggered() {
    PAV_USER_EVENT("invite action triggered");
    const pav::Contact contact = prv_contact();
    auto* invite = new ComposeInvite(m_services, activityContext(), {this, &ProfileEditor::handleComposeInviteClosed},
                                     contact.pin(), contact.nickname());
    invite->setSent();
}

void ProfileEditor::handleComposeInviteClosed() { PAV_USER_EVENT("compose invite closed"); }

void ProfileEditor::onTpaLabelClicked(TapEvent*) {
    PAV_USER_EVENT("TPA Label Clicked");
    m_services->pavServices()->socialPlatformManager()->tagClicked(prv_contact().personalMessageTpaUri());
}

void ProfileEditor::onVideoChatButtonClicked() {
    PAV_USER_EVENT("ProfileEditor::onVideoChatButtonClicked");
    const AvailabilityIconData icon = prv_iconOf(m_videoChatAvailability);
    m_services->uiServices()->videoChatManager()->startCall(activityContext(), prv_contact(), icon.startCall(),
                                                            icon.type(), icon.errorMessage());
}

void ProfileEditor::showBarcodeSheet() {
    if (m_barcodeSheet && m_barcodeSheet->sheet()) m_barcodeSheet->sheet()->open();
}

void ProfileEditor::onCancelled() {
    if (navigationContext()) navigationContext()->performPop(this);
}

void ProfileEditor::onDisplayNameEnterClicked() {
    PAV_USER_EVENT("displayNameEnterClicked");
    m_displayNameEnterPressed = true;
    SmartTextArea* area = nameField();
    if (!area) return;
    area->loseFocus();
    // The text was committed before, while the emoticon button held it back: commit it again.
    if (m_nameHeld) area->revalidate();
}

void ProfileEditor::onPersonalMessageEnterClicked() {
    PAV_USER_EVENT("personalMessageEnterClicked");
    m_personalMessageEnterPressed = true;
    if (!m_personalMessageArea) return;
    m_personalMessageArea->loseFocus();
    if (m_messageHeld) m_personalMessageArea->revalidate();
}

void ProfileEditor::handleEditShortcutPressed() {
    if (SmartTextArea* area = nameField()) area->requestFocus();
}

void ProfileEditor::handleShortcutScrollTop() { prv_scroll(false); }

void ProfileEditor::handleShortcutScrollBottom() { prv_scroll(true); }

void ProfileEditor::prv_scroll(bool toEnd) {
    ListView* list = nullptr;
    auto* updates = prv_child<Control>("profileTimeLineContent");
    auto* boxes = prv_child<Control>("profileBoxTimeLineContent");
    if (updates && updates->isVisible())
        list = prv_child<ListView>("updatesListView");
    else if (boxes && boxes->isVisible())
        list = prv_child<ListView>("boxesListView");
    if (list) list->scrollToPosition(toEnd ? ScrollPosition::End : ScrollPosition::Beginning);
}

// Focus and emoticons

SmartTextArea* ProfileEditor::prv_fieldArea(Field field) const {
    switch (field) {
    case Field::Name: return nameField();
    case Field::PersonalMessage: return m_personalMessageArea;
    case Field::None: break;
    }
    return nullptr;
}

void ProfileEditor::onNameFocusChanged(bool focused) { prv_focusChanged(Field::Name, focused); }

void ProfileEditor::onPersonalMessageFocusChanged(bool focused) { prv_focusChanged(Field::PersonalMessage, focused); }

void ProfileEditor::prv_focusChanged(Field field, bool focused) {
    (field == Field::Name ? m_nameFocused : m_personalMessageFocused) = focused;
    m_lastFocusedField = field;
    if (focused) {
        m_emoticonButtonTapped = false;
        if (m_isMe) {
            // The other field's edit that the emoticon button held back goes out now.
            if (field == Field::Name && m_personalMessageArea && m_messageHeld) m_personalMessageArea->revalidate();
            if (field == Field::PersonalMessage && m_nameArea && m_nameHeld) m_nameArea->revalidate();
        }
        if (m_emoticonArea) m_emoticonArea->setVisible(true);
    }
    if (m_emoticonHandler) m_emoticonHandler->followInputFocus(focused);
}

void ProfileEditor::onEmoticonButtonTapped(TapEvent*) {
    PAV_USER_EVENT("Emoticon button Clicked");
    m_emoticonButtonTapped = true;
}

void ProfileEditor::onEmoticonSelected(QString code) {
    SmartTextArea* target = prv_fieldArea(m_lastFocusedField);
    if (!target) return;
    const QString text = target->text();
    const int cursor = qBound(0, target->cursorPosition(), text.size());
    target->setText(text.left(cursor) + code + text.mid(cursor), false);
    target->setCursorPosition(cursor + code.size());
    if (m_emoticonHandler) m_emoticonHandler->followKeyboardRequest(false, target);
    target->requestFocus();
}

void ProfileEditor::onShowVkb(bool show) {
    if (m_emoticonHandler) m_emoticonHandler->followKeyboardRequest(show, prv_fieldArea(m_lastFocusedField));
}

void ProfileEditor::touchHandlerHideEmoticons() {
    if (m_nameFocused || m_personalMessageFocused) return;
    if (m_emoticonHandler) {
        m_emoticonHandler->setShowEmoticonButton(true);
        m_emoticonHandler->hideForTouch();
    }
    if (m_emoticonArea) m_emoticonArea->setVisible(false);
}

}  // namespace pavui
