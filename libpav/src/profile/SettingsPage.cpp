#include "pavui/profile/SettingsPage.h"

#include "iface/ObservableMonitor.h"
#include "iface/Profiler.h"
#include "pav/Contact.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/NfcManager.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityIndicatorDialog.h"
#include "pavui/AllServices.h"
#include "pavui/DocumentDialog.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"
#include "pavui/profile/DeleteChatHistoryDialog.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"

#include <QtCore/QTimer>

namespace pavui {

namespace {

// The warning before chat history is kept. Continue stores the setting; a close by any other way
// unchecks the page's toggle.
class SaveChatHistoryDialog : public DocumentDialog {
    Q_OBJECT
public:
    SaveChatHistoryDialog(QSharedPointer<AllServices> services, SettingsPage* page)
        : DocumentDialog(QStringLiteral("BaseLabelDialog.qml"), nullptr),
          m_services(std::move(services)),
          m_page(page) {
        pro_setProperty("dialogTitle", tr("Warning"));
        pro_setProperty("actionLabel", tr("Continue"));
        pro_setProperty("labelText", tr("You have chosen to save your chats. This may not be permitted under local "
                                        "law. You should confirm that this is permitted before turning it on."));
        pro_connectClicked("actionButton", this, &SaveChatHistoryDialog::onSave);
        pro_connectClicked("cancelButton", page, &SettingsPage::cancelSaveChatHistoryDialog);
        if (wm::rillwork::Dialog* d = dialog()) {
            connect(d, &wm::rillwork::AbstractDialog::closed, this, &SaveChatHistoryDialog::prv_closed);
        }
        pro_deleteOnClose();
        pro_open();
    }

public slots:
    void onSave() {
        PAV_USER_EVENT("onSave");
        m_saved = true;
        m_services->pavServices()->globalsManager()->setKeepChatHistory(true);
        pro_close();
    }

private:
    void prv_closed() {
        if (!m_saved && m_page) m_page->cancelSaveChatHistoryDialog();
    }

    QSharedPointer<AllServices> m_services;
    QPointer<SettingsPage> m_page;
    bool m_saved = false;
};

const char* const st_layout = "contactTabLayout";

}  // namespace

SettingsPage::SettingsPage(const PageContext& context, NavigationCallbacks callbacks)
    : Activity(context.navigation, context.activity), m_services(context.services), m_callbacks(std::move(callbacks)) {
    wm::rillwork::QmlDocument* document = QmlDocumentMgr::createDocument(QStringLiteral("SettingsPage.qml"), this);
    document->setContextProperty(QStringLiteral("nfcManager"), m_services->pavServices()->nfcManager().data());
    m_page = document->createRootObject<wm::rillwork::Page>();
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "SettingsPage: no page";
        return;
    }
    const char* const toggled = SIGNAL(stateChanged(bool));
    prv_connect("showListeningTo", toggled, SLOT(showListeningToChanged(bool)));
    prv_connect("showLocationTimezoneToggle", toggled, SLOT(showLocationTimezonestateChanged(bool)));
    prv_connect("allowMobileCalls", toggled, SLOT(videoMobileNetworksToggleTouched(bool)));
    if (auto* layout = m_page->findChild<wm::rillwork::DropDown*>(QStringLiteral("contactLayout")))
        connect(layout, &wm::rillwork::DropDown::selectedIndexChanged, this, &SettingsPage::contactLayoutChanged);
    prv_connect("autoRecordVoiceNotes", toggled, SLOT(autoRecordVoiceNotes(bool)));
    prv_connect("showSecurityQuestion", toggled, SLOT(showSecurityChanged(bool)));
    prv_connect("chatBubbleHeadersToggle", toggled, SLOT(showAvatarInHeadersChanged(bool)));
    prv_connect("nfcToggle", toggled, SLOT(nfcToggled(bool)));
    prv_connect("musicUpdateToggle", toggled, SLOT(musicUpdateToggleTouched(bool)));
    prv_connect("saveChatHistoryToggle", toggled, SLOT(saveChatHistoryChanged(bool)));
    prv_connectClicked("clearChatHistoryButton", &SettingsPage::onClearChatHistoryClicked);
    prv_connectClicked("blockedContactListButton", &SettingsPage::launchBlockedContactsList);
    prv_connectClicked("dumpProfilerData", &SettingsPage::dumpProfilerData);
    new iface::ObservableMonitor([this] { prv_showOptions(); }, this, QStringLiteral("settingsOptions"));
    new iface::ObservableMonitor([this] { prv_showGlobals(); }, this, QStringLiteral("settingsGlobals"));
    new iface::ObservableMonitor([this] { prv_showVideoChat(); }, this, QStringLiteral("settingsVideoChat"));
}

SettingsPage::~SettingsPage() {
    delete m_deleteDialog.data();
    if (m_page && !m_page->parent()) delete m_page.data();
}

QString SettingsPage::title() const { return tr("Settings"); }

template <class T>
T* SettingsPage::prv_control(const char* name) const {
    T* control = m_page->findChild<T*>(QLatin1String(name));
    if (!control) {
        PAV_LOG(pav::LogFilter::Warning) << "SettingsPage: no control " << name;
    }
    return control;
}

void SettingsPage::prv_connect(const char* name, const char* signal, const char* slot) {
    if (QObject* control = prv_control<QObject>(name)) connect(control, signal, this, slot);
}

void SettingsPage::prv_connectClicked(const char* name, void (SettingsPage::*slot)()) {
    if (auto* button = prv_control<wm::rillwork::Button>(name))
        connect(button, &wm::rillwork::Button::clicked, this, slot);
}

// Monitors

void SettingsPage::prv_showOptions() {
    if (!m_page) return;
    const QExplicitlySharedDataPointer<pav::OptionsManager> options = m_services->pavServices()->optionsManager();
    m_page->setProperty("layoutGridMode", options->value(QLatin1String(st_layout)).toString());
    const struct {
        const char* key;
        const char* property;
    } flags[] = {{"showSecurityQuestionOnInvites", "showSecurityQuestion"},
                 {"showBubbleHeaderAvatar", "showAvatarsOnBubbles"},
                 {"autoAddContactOnNfcTap", "addContactsOnTap"},
                 {"musicUpdate", "showMusicUpdates"},
                 {"autoRecordVoiceNotes", "autoRecordVoiceNotes"}};
    for (const auto& flag : flags) m_page->setProperty(flag.property, options->value(QLatin1String(flag.key)).toBool());
}

void SettingsPage::prv_showGlobals() {
    if (!m_page) return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QSharedPointer<pav::GlobalsManager> globals = pav->globalsManager();
    const bool keep = globals->keepChatHistory();
    m_page->setProperty("saveChatHistory", keep);
    m_page->setProperty("showListeningTo", globals->nowPlayingMessageEnabled());
    m_page->setProperty("showCountryTime", globals->profile().showLocationTimezone());
    m_page->setProperty("enableClearChatHistory", keep && pav->conversationManager()->conversations().size() > 0);
}

void SettingsPage::prv_showVideoChat() {
    if (!m_page) return;
    const QSharedPointer<VideoChatManager> videoChat = m_services->uiServices()->videoChatManager();
    const bool enabled = videoChat->videoChatEnabled()->get();
    m_page->setProperty("showVideoChatSettings", enabled);
    if (!enabled) return;
    const VideoChatManager::Setting setting = videoChat->mobileCallsSetting()->get();
    m_page->setProperty("allowCallsOverMobile", setting == VideoChatManager::Enabled);
    m_page->setProperty("enableMobileCalls",
                        setting != VideoChatManager::Pending && setting != VideoChatManager::Unavailable);
}

// Local options

void SettingsPage::prv_setOption(const char* key, const QVariant& value) {
    const QExplicitlySharedDataPointer<pav::OptionsManager> options = m_services->pavServices()->optionsManager();
    // The page's own update of the control comes back here: store a change only.
    if (options->value(QLatin1String(key)) == value) return;
    options->setValue(QLatin1String(key), value);
}

void SettingsPage::contactLayoutChanged(int index) {
    if (index < 0) return;
    PAV_USER_EVENT("contactLayoutChanged");
    auto* layout = m_page ? m_page->findChild<wm::rillwork::DropDown*>(QStringLiteral("contactLayout")) : nullptr;
    if (!layout || !layout->at(index)) return;
    prv_setOption(st_layout, layout->at(index)->value().toString());
}

void SettingsPage::showSecurityChanged(bool state) {
    PAV_USER_EVENT("showSecurityChanged");
    prv_setOption("showSecurityQuestionOnInvites", state);
}

void SettingsPage::showAvatarInHeadersChanged(bool state) {
    PAV_USER_EVENT("showAvatarInHeadersChanged");
    prv_setOption("showBubbleHeaderAvatar", state);
}

void SettingsPage::nfcToggled(bool state) {
    PAV_USER_EVENT("nfcToggled");
    prv_setOption("autoAddContactOnNfcTap", state);
}

void SettingsPage::musicUpdateToggleTouched(bool state) {
    PAV_USER_EVENT("musicUpdateToggleTouched");
    prv_setOption("musicUpdate", state);
}

void SettingsPage::autoRecordVoiceNotes(bool state) {
    PAV_USER_EVENT("recordVoiceNotes");
    prv_setOption("autoRecordVoiceNotes", state);
}

// Core settings

void SettingsPage::showListeningToChanged(bool state) {
    PAV_USER_EVENT("showListeningToChanged");
    const QSharedPointer<pav::GlobalsManager> globals = m_services->pavServices()->globalsManager();
    if (globals->nowPlayingMessageEnabled() != state) globals->setNowPlayingMessageEnabled(state);
}

void SettingsPage::showLocationTimezonestateChanged(bool state) {
    PAV_USER_EVENT("showListeningTimezonestateChanged");
    const QSharedPointer<pav::GlobalsManager> globals = m_services->pavServices()->globalsManager();
    pav::Contact profile = globals->profile();
    if (profile.showLocationTimezone() == state) return;
    // Only the flag changes; the display name, every PIN and the rest stay as stored.
    profile.setShowLocationTimezone(state);
    globals->setProfile(profile);
}

void SettingsPage::videoMobileNetworksToggleTouched(bool state) {
    PAV_USER_EVENT("videoMobileNetworksToggleTouched");
    const QSharedPointer<VideoChatManager> videoChat = m_services->uiServices()->videoChatManager();
    if ((videoChat->mobileCallsSetting()->get() == VideoChatManager::Enabled) == state) return;
    videoChat->setMobileCallsEnabled(state);
}

void SettingsPage::saveChatHistoryChanged(bool state) {
    PAV_USER_EVENT("saveChatHistoryChanged");
    const QSharedPointer<pav::GlobalsManager> globals = m_services->pavServices()->globalsManager();
    // The toggle also follows the stored value; that is no request of the user.
    if (globals->keepChatHistory() == state) return;
    if (!state) {
        globals->setKeepChatHistory(false);
        return;
    }
    new SaveChatHistoryDialog(m_services, this);
}

void SettingsPage::cancelSaveChatHistoryDialog() {
    PAV_USER_EVENT("cancelSaveChatHistory");
    if (auto* toggle =
            m_page ? m_page->findChild<wm::rillwork::ToggleButton*>(QStringLiteral("saveChatHistoryToggleButton"))
                   : nullptr)
        toggle->setChecked(false);
}

// History deletion

void SettingsPage::onClearChatHistoryClicked() {
    PAV_USER_EVENT("clearChatHistoryClicked");
    m_deleteDialog = new DeleteChatHistoryDialog(m_services, {this, &SettingsPage::clearChatHistory});
}

void SettingsPage::clearChatHistory() {
    PAV_USER_EVENT("clearChatHistory");
    if (m_deleteDialog) m_deleteDialog->onCancel();
    delete m_indicator.data();
    m_indicator = new ActivityIndicatorDialog(tr("Deleting chat history"), m_page.data());
    QTimer::singleShot(3000, this, &SettingsPage::closeActivityIndicator);
    const QSharedPointer<pav::ConversationManager> conversations = m_services->pavServices()->conversationManager();
    const pav::ConversationManager::Conversations list = conversations->conversations();
    QStringList uris;
    for (int i = 0; i < list.size(); ++i) uris << list.at(i).conversationUri();
    for (const QString& uri : uris) conversations->removeConversation(uri);
    conversations->clearMessageHistory(QStringList());
}

void SettingsPage::closeActivityIndicator() {
    if (m_indicator) m_indicator->close();
    if (activityContext()) activityContext()->showSystemToast(tr("Chat history deleted"));
}

void SettingsPage::launchBlockedContactsList() {
    PAV_USER_EVENT("blockedContactsList");
    if (navigationContext() && m_callbacks.blockedContactsPage)
        navigationContext()->push(m_callbacks.blockedContactsPage(pageContext(m_services)), true);
}

void SettingsPage::dumpProfilerData() {
    PAV_USER_EVENT("dumpProfilerData");
    iface::Profiler::instance().dump();
}

}  // namespace pavui

#include "SettingsPage.moc"
