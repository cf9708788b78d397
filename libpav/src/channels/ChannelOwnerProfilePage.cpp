#include "pavui/channels/ChannelOwnerProfilePage.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelOwnerProfile.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextField.h"
#include "pavui/UiServices.h"
#include "pavui/UserEdits.h"
#include "pavui/WMIDManager.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {

namespace {

// The editable fields of the profile, in the order they are shown.
struct ProfileField {
    const char* name;
    QString pav::ChannelOwnerProfileFields::*member;
};

const ProfileField st_fields[] = {
    {"fullNameField", &pav::ChannelOwnerProfileFields::name},
    {"businessNameField", &pav::ChannelOwnerProfileFields::businessName},
    {"secondaryEmailField", &pav::ChannelOwnerProfileFields::secondaryEmailAddress},
    {"phoneField", &pav::ChannelOwnerProfileFields::phoneNumber},
    {"street", &pav::ChannelOwnerProfileFields::street},
    {"city", &pav::ChannelOwnerProfileFields::city},
    {"region", &pav::ChannelOwnerProfileFields::region},
    {"postalCode", &pav::ChannelOwnerProfileFields::postalCode},
    {"country", &pav::ChannelOwnerProfileFields::country},
};

}  // namespace

ChannelOwnerProfilePage::ChannelOwnerProfilePage(const PageContext& context, bool creation, QObject* parent)
    : QObject(parent),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity),
      m_services(context.services),
      m_invalidCharacters(QStringLiteral("[:,]")),
      m_edits(new UserEdits(this)) {
    m_sheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///ChannelOwnerProfilePage.qml"), this);
    if (!m_sheet) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelOwnerProfilePage: no sheet";
        return;
    }
    if (auto* back = m_sheet->findChild<wm::rillwork::ActionItem*>(QStringLiteral("backAction")))
        connect(back, &wm::rillwork::ActionItem::triggered, m_sheet.data(), &wm::rillwork::Sheet::close);
    m_doneAction = m_sheet->findChild<wm::rillwork::ActionItem*>(QStringLiteral("doneAction"));
    if (m_doneAction)
        connect(m_doneAction.data(), &wm::rillwork::ActionItem::triggered, this, &ChannelOwnerProfilePage::onDone);

    // The one field Done waits for: its hint says so, as the channel name's does.
    SmartTextField* fullName = prv_addField(QStringLiteral("fullNameField"), textBounds::ownerField, tr("Full name *"));
    prv_addLabel(QString(), tr("Contact Information"));
    prv_addField(QStringLiteral("businessNameField"), textBounds::ownerField, tr("Company name"));
    // The account's address is shown, not typed: its own label says what it is.
    prv_addLabel(QStringLiteral("primaryEmailLabel"), tr("Email (your Wintermoss ID)"));
    prv_addLabel(QStringLiteral("primaryEmail"), QString());
    prv_addField(QStringLiteral("secondaryEmailField"), textBounds::ownerField, tr("Secondary email"));
    SmartTextField* phone = prv_addField(QStringLiteral("phoneField"), textBounds::ownerPhone, tr("Phone number"));
    prv_addLabel(QString(), tr("Address"));
    prv_addField(QStringLiteral("street"), textBounds::ownerField, tr("Street"));
    prv_addField(QStringLiteral("city"), textBounds::ownerField, tr("City"));
    prv_addField(QStringLiteral("region"), textBounds::ownerField, tr("State/Prov/Region"));
    prv_addField(QStringLiteral("postalCode"), textBounds::ownerField, tr("Zip/Postal Code"));
    prv_addField(QStringLiteral("country"), textBounds::ownerField, tr("Country"));
    connect(fullName, &SmartTextField::textChanging, this, &ChannelOwnerProfilePage::onTextChanging);
    connect(phone, &SmartTextField::textChanging, this, &ChannelOwnerProfilePage::onTextChanging);

    connect(m_sheet.data(), &wm::rillwork::Sheet::closed, this, &QObject::deleteLater);
    m_sheet->open();

    iface::ObservableMonitor::create(
        [this] {
            if (m_primaryEmail) m_primaryEmail->setText(m_services->uiServices()->wmidManager()->username().get());
            LocaleManager::trackLocale();
        },
        this, QStringLiteral("ownerProfileName"), true);
    iface::ObservableMonitor::create([this] { prv_showProfile(); }, this, QStringLiteral("ownerProfile"), true);

    m_sheet->setProperty("showCreationPrompt", creation);
    fullName->requestFocus();
    if (m_doneAction) m_doneAction->setEnabled(false);
}

ChannelOwnerProfilePage::~ChannelOwnerProfilePage() = default;

SmartTextField* ChannelOwnerProfilePage::field(const QString& name) const {
    for (SmartTextField* f : m_fields)
        if (f->objectName() == name) return f;
    return nullptr;
}

SmartTextField* ChannelOwnerProfilePage::prv_addField(const QString& name, int max, const QString& hint) {
    auto* f = new SmartTextField([this](const QString& text) { return prv_invalid(text); }, max);
    f->setObjectName(name);
    f->setHintText(hint);
    m_edits->watch(f, &SmartTextField::textChanging);
    m_fields << f;
    if (auto* stack = m_sheet->findChild<wm::rillwork::Container*>(QStringLiteral("contentStack")))
        stack->add(f);
    else
        f->setParent(this);
    return f;
}

void ChannelOwnerProfilePage::prv_addLabel(const QString& name, const QString& text) {
    auto* label = new wm::rillwork::Label;
    label->setObjectName(name);
    label->setText(text);
    if (name == QLatin1String("primaryEmail")) m_primaryEmail = label;
    // A field's name reads smaller than what it names.
    if (name == QLatin1String("primaryEmailLabel")) label->textStyle()->setFontSize(80);
    if (auto* stack = m_sheet->findChild<wm::rillwork::Container*>(QStringLiteral("contentStack")))
        stack->add(label);
    else
        label->setParent(this);
}

bool ChannelOwnerProfilePage::prv_invalid(const QString& text) const {
    return m_invalidCharacters.match(text).hasMatch();
}

void ChannelOwnerProfilePage::prv_showProfile() {
    const pav::ChannelOwnerProfile profile = m_services->pavServices()->globalsManager()->channelOwnerProfile();
    // What the user typed stays; the other fields follow the stored profile.
    m_edits->program([&] {
        for (const ProfileField& entry : st_fields) {
            SmartTextField* f = field(QLatin1String(entry.name));
            if (f && !m_edits->isEdited(f)) f->setText(profile.fields().*entry.member);
        }
    });
}

void ChannelOwnerProfilePage::onDone() {
    PAV_USER_EVENT("onDone");
    // The validators only mark a field holding ':' or ','; the record travels as JSON, so such
    // text is saved as typed.
    const QSharedPointer<pav::GlobalsManager> globals = m_services->pavServices()->globalsManager();
    pav::ChannelOwnerProfile profile = globals->channelOwnerProfile();
    for (const ProfileField& entry : st_fields) {
        SmartTextField* f = field(QLatin1String(entry.name));
        profile.editFields().*entry.member = f ? f->text().trimmed() : QString();
    }
    globals->setChannelOwnerProfile(profile);
    if (m_sheet) m_sheet->close();
    emit done();
}

void ChannelOwnerProfilePage::onTextChanged(QString) {}

void ChannelOwnerProfilePage::onTextChanging(QString) {
    // Only the user's edits open the done action.
    if (m_edits->isProgramming()) return;
    const SmartTextField* fullName = field(QStringLiteral("fullNameField"));
    if (m_doneAction) m_doneAction->setEnabled(fullName && !fullName->text().trimmed().isEmpty());
}

}  // namespace pavui
