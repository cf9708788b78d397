#include "pavui/profile/OwnProfilePart.h"

#include "iface/ObservableMonitor.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/StatusManager.h"
#include "pav/StatusType.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/DropDownDataModelAdapter.h"
#include "pavui/DropDownOptionManager.h"
#include "pavui/LocaleManager.h"
#include "pavui/SmartTextArea.h"
#include "pavui/dropDownTexts.h"
#include "pavui/profile/AvatarEditor.h"
#include "pavui/profile/CustomStatusEditor.h"
#include "pavui/profile/ProfilePage.h"
#include "pavui/profile/profileLists.h"
#include "pavui/profile/profileTexts.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/TextControls.h"

namespace pavui {

namespace {

using namespace wm::rillwork;

const int st_submitKey = 8;

void prv_logProfileChanged(const char* action) {
    pav_ccl::PAVCclEventAttributes attributes;
    attributes.add(QStringLiteral("action"), QLatin1String(action));
    pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onProfileChanged"), attributes);
}

}  // namespace

OwnProfilePart::OwnProfilePart(ProfilePage& editor, QSharedPointer<AllServices> services, Page* page,
                               const QString& uri)
    : ProfileEditorPart(editor, std::move(services), page, uri) {}

SmartTextArea* OwnProfilePart::nameField() const { return m_nameArea; }

SmartTextArea* OwnProfilePart::personalMessageField() const { return m_personalMessageArea; }

void OwnProfilePart::pro_setUpMode() {
    pro_setUpTop("ProfileTopControl.qml");
    prv_setUpName();
    pro_setUpDetails("ProfileDetailsControl.qml");
    prv_setUpPersonalMessage();
    prv_setUpStatus();
}

void OwnProfilePart::prv_setUpName() {
    if (m_topControl) m_nameArea = m_topControl->findChild<SmartTextArea*>(QStringLiteral("contactNameTextArea"));
    if (!m_nameArea) return;
    m_nameArea->setValidator([this](const QString& text) { return pro_nameInvalid(text); });
    m_nameArea->setMax(textBounds::displayName);
    m_nameArea->setSubmitKey(st_submitKey);
    connect(m_nameArea, &SmartTextArea::textChanged, this, &OwnProfilePart::onUserNameChanged);
    connect(m_nameArea->inputProperties(), &TextInputProperties::submitted, this,
            &OwnProfilePart::onDisplayNameEnterClicked);
    connect(m_nameArea, &SmartTextArea::focusedChanged, this, &OwnProfilePart::onNameFocusChanged);
}

void OwnProfilePart::prv_setUpPersonalMessage() {
    if (m_details)
        m_personalMessageArea = m_details->findChild<SmartTextArea*>(QStringLiteral("personalMessageTextArea"));
    if (!m_personalMessageArea) return;
    m_personalMessageArea->setMax(textBounds::personalMessage);
    m_personalMessageArea->setValidator([](const QString&) { return false; });
    m_personalMessageArea->setSubmitKey(st_submitKey);
    m_personalMessageArea->setHintText(tr("What's on your mind?"));
    connect(m_personalMessageArea, &SmartTextArea::textChanged, this, &OwnProfilePart::onPersonalMessageChanged);
    connect(m_personalMessageArea->inputProperties(), &TextInputProperties::submitted, this,
            &OwnProfilePart::onPersonalMessageEnterClicked);
    connect(m_personalMessageArea, &SmartTextArea::focusedChanged, this,
            &OwnProfilePart::onPersonalMessageFocusChanged);
}

void OwnProfilePart::prv_setUpStatus() {
    if (auto* dropDown = pro_child<DropDown>("statusDropDown")) {
        const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
        const auto entries =
            statusEntries(iface::ObservableList<pav::StatusType>(pav->statusManager()->statuses().data()));
        m_statusAdapter = new DropDownDataModelAdapter(dropDown, new pav::DataModelAdapter<pav::StatusType>(entries),
                                                       new StatusDropDownManager);
        connect(dropDown, &DropDown::selectedIndexChanged, this, &OwnProfilePart::onStatusChanged);
    }
    m_customStatusEditor.reset(
        new CustomStatusEditor(m_services, m_editor.navigationContext(), m_editor.activityContext()),
        &QObject::deleteLater);
    if (m_customStatusEditor->sheet())
        connect(m_customStatusEditor->sheet(), &Sheet::closed, this, &OwnProfilePart::customEditorClosed);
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

void OwnProfilePart::pro_refresh() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const pav::Contact profile = pav->globalsManager()->profile();
    pro_refreshPicture(profile.uri());
    if (m_nameArea) m_nameArea->setText(profile.name(), false);
    if (m_personalMessageArea) m_personalMessageArea->setText(profile.personalMessage(), false);
    const int statusId = pav->globalsManager()->statusMessageId();
    if (m_statusAdapter) m_statusAdapter->select(pav->statusManager()->status(statusId, -1));
    pro_refreshLocation(profile);
    if (m_barcodeAction) m_barcodeAction->setTitle(tr("Show Barcode"));
}

// Name and personal message

void OwnProfilePart::onUserNameChanged(QString text) {
    const std::optional<bool> refused = pro_nameEditRefused(text);
    if (!refused || *refused) return;
    nameField()->setHintText(tr("Display name"));
    const QString name = rewriteNameEmoticons(text.trimmed());
    if (pro_holdName()) return;
    prv_commitName(name);
    m_displayNameEnterPressed = false;
}

void OwnProfilePart::prv_commitName(const QString& name) {
    const QSharedPointer<pav::GlobalsManager> globals = m_services->pavServices()->globalsManager();
    pav::Contact profile = globals->profile();
    if (name.isEmpty() || name == profile.name()) return;
    // Only the name changes; every other field stays as stored.
    profile.setDisplayName(name);
    globals->setProfile(profile);
    prv_logProfileChanged("UsernameChanged");
}

void OwnProfilePart::onPersonalMessageChanged(QString text) {
    if (m_refreshing) return;
    if (!m_personalMessageEnterPressed && !m_nameFocused && m_emoticonButtonTapped) {
        m_messageHeld = true;
        return;
    }
    m_messageHeld = false;
    if (prv_commitPersonalMessage(text.trimmed())) m_personalMessageEnterPressed = false;
}

bool OwnProfilePart::prv_commitPersonalMessage(const QString& message) {
    const QSharedPointer<pav::GlobalsManager> globals = m_services->pavServices()->globalsManager();
    pav::Contact profile = globals->profile();
    if (message == profile.personalMessage()) return false;
    profile.setPersonalMessage(message);
    globals->setProfile(profile);
    prv_logProfileChanged("PersonalMessageChanged");
    return true;
}

void OwnProfilePart::onPersonalMessageEnterClicked() {
    PAV_USER_EVENT("personalMessageEnterClicked");
    m_personalMessageEnterPressed = true;
    if (!m_personalMessageArea) return;
    m_personalMessageArea->loseFocus();
    if (m_messageHeld) m_personalMessageArea->revalidate();
}

void OwnProfilePart::onPersonalMessageFocusChanged(bool focused) { pro_focusChanged(Field::PersonalMessage, focused); }

void OwnProfilePart::pro_focusGained(Field field) {
    // The other field's edit that the emoticon button held back goes out now.
    if (field == Field::Name && m_personalMessageArea && m_messageHeld) m_personalMessageArea->revalidate();
    if (field == Field::PersonalMessage && m_nameArea && m_nameHeld) m_nameArea->revalidate();
}

// Status

void OwnProfilePart::onStatusChanged(int index) {
    PAV_USER_EVENT("statusChanged");
    auto* dropDown = pro_child<DropDown>("statusDropDown");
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

void OwnProfilePart::customEditorClosed() {
    PAV_USER_EVENT("editorClosed");
    if (!m_statusAdapter) return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    m_statusAdapter->select(pav->statusManager()->status(pav->globalsManager()->statusMessageId(), -1));
}

// Picture

void OwnProfilePart::showAvatar(TapEvent*) {
    PAV_USER_EVENT("showAvatar");
    AvatarEditor::openForOwnPicture(m_editor.pageContext(m_services), &m_editor);
}

}  // namespace pavui
