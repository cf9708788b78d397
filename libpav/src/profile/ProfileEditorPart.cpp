#include "pavui/profile/ProfileEditorPart.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/Log.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pav/RecentUpdateManager.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/profile/ProfileBoxListItem.h"
#include "pavui/profile/ProfilePage.h"
#include "pavui/profile/UserUpdateListItem.h"
#include "pavui/profile/profileLists.h"
#include "pavui/profile/profileTexts.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QScopedValueRollback>

namespace pavui {

namespace {

using namespace wm::rillwork;

const int st_onBar = 2;
const int st_editShortcut = 61985;
const int st_scrollTopShortcut = 61520;
const int st_scrollBottomShortcut = 61527;

}  // namespace

ProfileEditorPart::ProfileEditorPart(ProfilePage& editor, QSharedPointer<AllServices> services, Page* page,
                                     const QString& uri)
    : QObject(&editor), m_editor(editor), m_services(std::move(services)), m_page(page), m_uri(uri) {}

ProfileEditorPart::~ProfileEditorPart() { delete m_emoticonHandler.data(); }

Container* ProfileEditorPart::pro_create(const char* name) {
    return QmlDocumentMgr::instance()->createRootObject<Container>(QStringLiteral("asset:///") + QLatin1String(name));
}

TapHandler* ProfileEditorPart::pro_tapHandler(Control* control) {
    if (!control) return nullptr;
    auto* tap = new TapHandler(control);
    control->addGestureHandler(tap);
    return tap;
}

ActionItem* ProfileEditorPart::pro_action(const char* name, const char* image) {
    auto* action = new ActionItem(this);
    action->setObjectName(QLatin1String(name));
    action->setImageSource(QUrl(QLatin1String(image)));
    return action;
}

void ProfileEditorPart::setUp() {
    setUpBarcodeSheet();
    m_barcodeAction = pro_action("showBarcodeSheet", "asset:///images/QRCode.png");
    connect(m_barcodeAction, &ActionItem::triggered, this, &ProfileEditorPart::showBarcodeSheet);
    m_page->addAction(m_barcodeAction, st_onBar);
    pro_setUpMode();
    for (const auto& shortcut :
         {std::make_pair(st_editShortcut, &ProfileEditorPart::handleEditShortcutPressed),
          std::make_pair(st_scrollTopShortcut, &ProfileEditorPart::handleShortcutScrollTop),
          std::make_pair(st_scrollBottomShortcut, &ProfileEditorPart::handleShortcutScrollBottom)}) {
        auto* key = new SystemShortcut(shortcut.first);
        connect(key, &SystemShortcut::triggered, this, shortcut.second);
        m_page->addShortcut(key);
    }
    new iface::ObservableMonitor([this] { prv_refresh(); }, this, QStringLiteral("profileRefresh"));
    prv_setUpEmoticons();
    prv_setUpLists();
    pro_setUpDone();
}

void ProfileEditorPart::pro_setUpTop(const char* document) {
    auto* top = pro_create(document);
    if (auto* banner = pro_child<Container>("profileBannerContainer"); banner && top) banner->insert(0, top);
    m_topControl = top;
    if (!top) return;
    if (auto* tap = pro_tapHandler(top->findChild<Control*>(QStringLiteral("avatarImageView"))))
        connect(tap, &TapHandler::tapped, this, &ProfileEditorPart::showAvatar);
}

void ProfileEditorPart::pro_setUpDetails(const char* document) {
    auto* details = pro_create(document);
    if (auto* container = pro_child<Container>("detailsContainer"); container && details) container->insert(0, details);
    m_details = details;
}

void ProfileEditorPart::prv_setUpLists() {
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
    if (auto* list = pro_child<ListView>("updatesListView")) {
        list->setListItemProvider(new UserUpdateListItemManager(m_services, m_editor.navigationContext(),
                                                                m_editor.activityContext(),
                                                                QSharedPointer<ProfileViewCallbacks>()));
        list->setDataModel(new pav::DataModelAdapter<UpdatesElement>(m_updates, this));
    }
    if (auto* list = pro_child<ListView>("boxesListView")) {
        list->setListItemProvider(new ProfileBoxListItemManager(m_services, m_editor.navigationContext(),
                                                                m_editor.activityContext(),
                                                                QSharedPointer<ProfileBoxListItemCallbacks>()));
        list->setDataModel(new pav::DataModelAdapter<pav::ProfileBox>(m_profileBoxes, this));
    }
    new iface::ObservableMonitor([this] { prv_refreshEmptyStates(); }, this, QStringLiteral("profileEmptyStates"));
}

void ProfileEditorPart::prv_refreshEmptyStates() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    // A list on its way is said to be, not left blank.
    const bool updatesLoading = pav->recentUpdateManager()->isLoading();
    m_page->setProperty("updatesLoading", updatesLoading);
    if (!updatesLoading) m_page->setProperty("showEmptyUpdateContainer", m_updates.size() == 0);
    const bool boxesLoading = pav->socialPlatformManager()->profileBoxes()->isLoading();
    if (auto* boxes = pro_child("profileBoxTimeLineContent")) {
        boxes->setProperty("boxesLoading", boxesLoading);
        if (!boxesLoading) boxes->setProperty("showEmptyContainer", m_profileBoxes.size() == 0);
    }
}

void ProfileEditorPart::prv_setUpEmoticons() {
    auto* area = pro_create("EmoticonInputArea.qml");
    if (!area) return;
    area->setVerticalAlignment(1);
    area->setHorizontalAlignment(3);
    m_emoticonArea = area;
    connect(area, SIGNAL(showVkb(bool)), this, SLOT(onShowVkb(bool)));
    if (auto* emoticons = area->findChild<Container*>(QStringLiteral("emoticons")))
        connect(emoticons, SIGNAL(emoticonSelected(QString)), this, SLOT(onEmoticonSelected(QString)));
    if (auto* bottom = pro_child<Control>("profileBottomControl"))
        connect(bottom, &Control::touch, this, &ProfileEditorPart::touchHandlerHideEmoticons);
    m_emoticonHandler =
        new EmoticonHandler(area, m_page, m_services->uiServices()->vkbManager(), nullptr, true, 141, 105);
    if (auto* tap = pro_tapHandler(area->findChild<Control*>(QStringLiteral("vkbOrEmoticonButton"))))
        connect(tap, &TapHandler::tapped, this, &ProfileEditorPart::onEmoticonButtonTapped);
    if (auto* bottom = pro_child<Container>("bottomContainer"))
        bottom->add(area);
    else
        area->setParent(m_page);
}

// Refresh

void ProfileEditorPart::prv_refresh() {
    if (!m_page) return;
    // The texts set here are the stored ones: no toasts, no commits.
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    pro_refresh();
}

void ProfileEditorPart::pro_refreshPicture(const QString& uri) {
    if (auto* avatar = m_topControl ? m_topControl->findChild<QObject*>(QStringLiteral("avatarImageView")) : nullptr)
        if (const auto picture = m_services->pavServices()->avatarManager()->getAvatar(uri))
            avatar->setProperty("image", QVariant::fromValue(*picture));
}

void ProfileEditorPart::pro_refreshLocation(const pav::Contact& profile) {
    if (!m_details) return;
    m_details->setProperty("showLocationField", profile.showLocationTimezone());
    if (!profile.showLocationTimezone()) return;
    m_details->setProperty("locationString",
                           m_services->uiServices()->timestampManager()->formatLocalTimeInZone(profile.timezone()));
    m_details->setProperty("flagString", locationFlagText(profile.location()));
    m_details->setProperty("countryName", locationCountryName(profile.location()));
}

void ProfileEditorPart::onVisibilityChanged(bool visible) {
    if (!m_topControl) return;
    if (auto* avatar = m_topControl->findChild<QObject*>(QStringLiteral("avatarImageView")))
        QMetaObject::invokeMethod(avatar, visible ? "startAnimation" : "stopAnimation");
}

void ProfileEditorPart::setUpBarcodeSheet() {
    const NavigationCallbacks::UserBarcodeSheet& make = m_editor.navigation().userBarcodeSheet;
    if (make)
        m_barcodeSheet.reset(make(m_editor.pageContext(m_services), {m_uri}), &QObject::deleteLater);
    else
        m_barcodeSheet.reset();
}

void ProfileEditorPart::showBarcodeSheet() {
    if (m_barcodeSheet) QMetaObject::invokeMethod(m_barcodeSheet.data(), "open");
}

// The name

bool ProfileEditorPart::pro_nameInvalid(const QString& text) {
    if (m_refreshing) return false;
    SmartTextArea* area = nameField();
    const SpActivityContext activity = m_editor.activityContext();
    switch (displayNameError(text)) {
    case NameError::ColonOrComma:
        if (area) area->setHintText(tr("Display name"));
        if (activity) activity->showSystemToast(tr("Colon or comma is not allowed in display name"));
        return true;
    case NameError::Empty:
        if (area) area->setHintText(tr("Display name cannot be empty"));
        if (activity) activity->showSystemToast(tr("Display name cannot be empty"));
        return true;
    case NameError::None: break;
    }
    if (area) area->setHintText(tr("Display name"));
    return false;
}

std::optional<bool> ProfileEditorPart::pro_nameEditRefused(const QString& text) {
    SmartTextArea* area = nameField();
    if (!area || m_refreshing) return std::nullopt;
    // Committed with the focus still in the field (Enter), the text has not been validated yet.
    return area->isFocused() ? pro_nameInvalid(text) : area->isInvalid();
}

bool ProfileEditorPart::pro_holdName() {
    m_nameHeld = !m_displayNameEnterPressed && !m_personalMessageFocused && m_emoticonButtonTapped;
    return m_nameHeld;
}

void ProfileEditorPart::onDisplayNameEnterClicked() {
    PAV_USER_EVENT("displayNameEnterClicked");
    m_displayNameEnterPressed = true;
    SmartTextArea* area = nameField();
    if (!area) return;
    area->loseFocus();
    // The text was committed before, while the emoticon button held it back: commit it again.
    if (m_nameHeld) area->revalidate();
}

// Shortcuts

void ProfileEditorPart::handleEditShortcutPressed() {
    if (SmartTextArea* area = nameField()) area->requestFocus();
}

void ProfileEditorPart::handleShortcutScrollTop() { prv_scroll(false); }

void ProfileEditorPart::handleShortcutScrollBottom() { prv_scroll(true); }

void ProfileEditorPart::prv_scroll(bool toEnd) {
    ListView* list = nullptr;
    auto* updates = pro_child<Control>("profileTimeLineContent");
    auto* boxes = pro_child<Control>("profileBoxTimeLineContent");
    if (updates && updates->isVisible())
        list = pro_child<ListView>("updatesListView");
    else if (boxes && boxes->isVisible())
        list = pro_child<ListView>("boxesListView");
    if (list) list->scrollToPosition(toEnd ? ScrollPosition::End : ScrollPosition::Beginning);
}

// Focus and emoticons

SmartTextArea* ProfileEditorPart::prv_fieldArea(Field field) const {
    switch (field) {
    case Field::Name: return nameField();
    case Field::PersonalMessage: return personalMessageField();
    case Field::None: break;
    }
    return nullptr;
}

void ProfileEditorPart::onNameFocusChanged(bool focused) { pro_focusChanged(Field::Name, focused); }

void ProfileEditorPart::pro_focusChanged(Field field, bool focused) {
    (field == Field::Name ? m_nameFocused : m_personalMessageFocused) = focused;
    m_lastFocusedField = field;
    if (focused) {
        m_emoticonButtonTapped = false;
        pro_focusGained(field);
        if (m_emoticonArea) m_emoticonArea->setVisible(true);
    }
    if (m_emoticonHandler) m_emoticonHandler->followInputFocus(focused);
}

void ProfileEditorPart::onEmoticonButtonTapped(TapEvent*) {
    PAV_USER_EVENT("Emoticon button Clicked");
    m_emoticonButtonTapped = true;
}

void ProfileEditorPart::onEmoticonSelected(QString code) {
    SmartTextArea* target = prv_fieldArea(m_lastFocusedField);
    if (!target) return;
    const QString text = target->text();
    const int cursor = qBound(0, target->cursorPosition(), text.size());
    target->setText(text.left(cursor) + code + text.mid(cursor), false);
    target->setCursorPosition(cursor + code.size());
    if (m_emoticonHandler) m_emoticonHandler->followKeyboardRequest(false, target);
    target->requestFocus();
}

void ProfileEditorPart::onShowVkb(bool show) {
    if (m_emoticonHandler) m_emoticonHandler->followKeyboardRequest(show, prv_fieldArea(m_lastFocusedField));
}

void ProfileEditorPart::touchHandlerHideEmoticons() {
    if (m_nameFocused || m_personalMessageFocused) return;
    if (m_emoticonHandler) {
        m_emoticonHandler->setShowEmoticonButton(true);
        m_emoticonHandler->hideForTouch();
    }
    if (m_emoticonArea) m_emoticonArea->setVisible(false);
}

}  // namespace pavui
