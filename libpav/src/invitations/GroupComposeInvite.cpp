#include "pavui/invitations/GroupComposeInvite.h"

#include "iface/ObservableMonitor.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/AccountServiceHelper.h"
#include "pavui/AllServices.h"
#include "pavui/FullFieldToast.h"
#include "pavui/LocaleManager.h"
#include "pavui/PimContactPickerSheet.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/SmartTextField.h"
#include "pavui/invitations/GroupInviteTokenHandler.h"
#include "pavui/registerControlTypes.h"
#include "pavui/textBounds.h"
#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QRandomGenerator>

namespace pavui {

namespace {

using namespace wm::rillwork;

const int st_answerMin = 3;
const int st_tokenFocusPolicy = 6;
const int st_emailKind = 3;
const int st_pinKind = 0;

QVariantMap prv_data(GroupComposeInvite::TokenData* token) { return token->miscellaneous().toMap(); }
QString prv_type(GroupComposeInvite::TokenData* token) {
    return prv_data(token).value(QStringLiteral("type")).toString();
}
QString prv_value(GroupComposeInvite::TokenData* token) {
    return prv_data(token).value(QStringLiteral("value")).toString();
}

}  // namespace

GroupComposeInvite::GroupComposeInvite(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                                       const QString& groupUri, const ReceiverSlot<>& closedSlot, QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_activityContext(std::move(activityContext)),
      m_groupUri(groupUri),
      m_contactPicker(new PimContactPickerSheet(this)),
      m_fieldToast(new FullFieldToast(this)) {
    m_fieldToast->setPosition(wm::system::SystemUiPosition::MiddleCenter);
    registerControlTypes();
    if (QmlDocument* document = QmlDocumentMgr::createDocument(QStringLiteral("GroupComposeInviteSheet.qml"), this)) {
        document->setContextProperty(QStringLiteral("_invite"), this);
        m_sheet = document->createRootObject<Sheet>();
    }
    if (!m_sheet) {
        PAV_LOG(pav::LogFilter::Warning) << "GroupComposeInviteSheet.qml has no sheet";
        return;
    }
    m_sheet->setParent(this);
    m_sheet->setPeekEnabled(false);

    m_tokenEntry = m_sheet->findChild<TokenEntry*>(QStringLiteral("tokenEntry"));
    if (m_tokenEntry) {
        m_tokenHandler = new GroupInviteTokenHandler(m_tokenEntry);
        m_tokenEntry->activateCompletionThreading();
        m_tokenEntry->setFocusPolicy(st_tokenFocusPolicy);
        connect(m_tokenHandler, &GroupInviteTokenHandler::contactPickerTapped, this, &GroupComposeInvite::onAdded);
        connect(m_tokenEntry, &TokenEntry::tokenAdded, this, &GroupComposeInvite::onTokenListChanged);
        connect(m_tokenEntry, &TokenEntry::tokenRemoved, this, &GroupComposeInvite::onTokenListChanged);
    }
    connect(m_contactPicker, &PimContactPickerSheet::contactSelected, this, &GroupComposeInvite::onContactReturned);
    if (auto* send = qobject_cast<AbstractActionItem*>(prv_find("sendAction"))) {
        connect(send, &AbstractActionItem::triggered, this, &GroupComposeInvite::onInvited);
        send->setEnabled(false);
    }
    if (auto* barcode = qobject_cast<AbstractActionItem*>(prv_find("barcodeAction")))
        connect(barcode, &AbstractActionItem::triggered, this, &GroupComposeInvite::onBarcodeShown);
    connect(m_sheet, &AbstractDialog::closed, this, &GroupComposeInvite::onClosed);

    auto addField = [this](const char* container, const char* name, int max, const QString& hint) {
        auto* field = new SmartTextField([](const QString&) { return false; }, max, nullptr,
                                         wm::system::SystemUiPosition::MiddleCenter, false);
        field->setObjectName(QLatin1String(name));
        field->setHintText(hint);
        if (auto* box = qobject_cast<Container*>(prv_find(container)))
            box->add(field);
        else
            field->setParent(m_sheet);
        return field;
    };
    m_question = addField("questionTextFieldContainer", "securityQuestion", textBounds::securityQuestion,
                          tr("Enter a question"));
    m_answer = addField("answerContainer", "securityAnswer", textBounds::securityAnswer, tr("Enter a response"));

    m_sheet->open();
    closedSlot.connect(m_sheet.data(), &wm::rillwork::AbstractDialog::closed);
    iface::ObservableMonitor::create([this] { refresh(); }, this, QString(), true);
}

GroupComposeInvite::~GroupComposeInvite() = default;

GroupInviteTokenHandler* GroupComposeInvite::tokenHandler() const { return m_tokenHandler; }
ScanBarCodeSheet* GroupComposeInvite::scanner() const { return m_scanner; }

void GroupComposeInvite::close() {
    if (m_sheet) m_sheet->close();
}

QObject* GroupComposeInvite::prv_find(const char* name) const {
    return m_sheet ? m_sheet->findChild<QObject*>(QLatin1String(name)) : nullptr;
}

bool GroupComposeInvite::prv_visible(const char* name) const {
    QObject* object = prv_find(name);
    return object && object->property("visible").toBool();
}

QString GroupComposeInvite::prv_text(const char* name) const {
    QObject* object = prv_find(name);
    return object ? object->property("text").toString() : QString();
}

void GroupComposeInvite::refresh() {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (auto* titleBar = qobject_cast<TitleBar*>(prv_find("titleBar"))) titleBar->setTitle(tr("Invite"));
    const QString groupName = pav ? pav->groupManager()->group(m_groupUri).name() : QString();
    if (auto* message = qobject_cast<Label*>(prv_find("message")))
        message->setText(tr("I'd like to invite you to join my group called \"%1\".").arg(groupName));
    if (QObject* line = prv_find("horizontalLineAfterMessage")) line->setProperty("visible", false);
    const QVariant show =
        pav ? pav->optionsManager()->value(QStringLiteral("showSecurityQuestionOnInvites")) : QVariant();
    if (QObject* container = prv_find("securityQuestionContainer"))
        container->setProperty("visible", show.canConvert<bool>() && show.toBool());
    if (m_tokenEntry) m_tokenEntry->setLookupEnabled(wm::pim::contacts::ContactService().isRemoteSearchAvailable());
    LocaleManager::trackLocale();
}

void GroupComposeInvite::onTokenListChanged(TokenData* const) {
    PAV_USER_EVENT("onTokenListChanged");
    const QList<TokenData*> tokens = m_tokenEntry ? m_tokenEntry->tokens() : QList<TokenData*>();
    bool email = false;
    for (TokenData* token : tokens)
        if (prv_type(token) == QLatin1String("email")) email = true;
    if (QObject* warning = prv_find("distributionListWarning")) warning->setProperty("visible", email);
    if (auto* send = qobject_cast<AbstractActionItem*>(prv_find("sendAction"))) send->setEnabled(!tokens.isEmpty());
}

void GroupComposeInvite::onAdded() {
    PAV_USER_EVENT("onAdded");
    m_contactPicker->open();
}

void GroupComposeInvite::onContactReturned(pav::InvitationProperties::Type type, QString value, QString name,
                                           QString avatarPath) {
    PAV_USER_EVENT("onContactReturned");
    if (!m_tokenEntry || !m_tokenHandler) return;
    const bool email = type == st_emailKind;
    auto* token = new TokenData;
    token->setTitle(name);
    token->setMiscellaneous(
        GroupInviteTokenHandler::tokenData(email ? QStringLiteral("email") : QStringLiteral("pin"), value));
    token->setDescription(
        (email ? GroupInviteTokenHandler::tr("Email: %1") : GroupInviteTokenHandler::tr("PIN: %1")).arg(value));
    if (m_tokenHandler->isDuplicate(token)) {
        delete token;
        return;
    }
    token->setImageSource(QUrl(avatarPath));
    m_tokenEntry->addToken(token);
}

void GroupComposeInvite::prv_fieldToast(const QString& text) { m_fieldToast->show(text); }

void GroupComposeInvite::onInvited() {
    PAV_USER_EVENT("onInvited");
    const QList<TokenData*> tokens = m_tokenEntry ? m_tokenEntry->tokens() : QList<TokenData*>();
    QString emailAccountId;
    for (TokenData* token : tokens) {
        if (prv_type(token) != QLatin1String("email")) continue;
        if (AccountServiceHelper::ensureDefaultAccount()) return;
        emailAccountId = QString::number(AccountServiceHelper::defaultAccount().id());
        break;
    }

    const QString message = prv_text("message");
    QString question;
    QString answer;
    if (prv_visible("questionContainer")) {
        answer = m_answer ? m_answer->text() : QString();
        if (answer.size() < st_answerMin) {
            prv_fieldToast(tr("Answer must be at least 3 characters"));
            return;
        }
        auto* dropDown = qobject_cast<DropDown*>(prv_find("securityDropDown"));
        const int index = dropDown ? dropDown->selectedIndex() : 0;
        if (index > 0 && index == dropDown->count() - 1) {
            question = m_question ? m_question->text() : QString();
            if (question.isEmpty()) {
                prv_fieldToast(tr("Question must be at least 1 character"));
                return;
            }
        } else if (index > 0) {
            question = prv_text("questionLabel");
        }
    }

    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (pav && !m_groupUri.isEmpty()) {
        const QSharedPointer<pav::GroupInvitationManager> invitations = pav->groupManager()->groupInvitationManager();
        for (TokenData* token : tokens) {
            const QString type = prv_type(token);
            const QString value = prv_value(token);
            // A token that names nobody is not an invitation.
            if (value.isEmpty() || (type != QLatin1String("pin") && type != QLatin1String("email"))) {
                PAV_LOG(pav::LogFilter::Warning) << "Group invitation token without an invitee left out";
                continue;
            }
            const int kind = type == QLatin1String("email") ? st_emailKind : st_pinKind;
            invitations->sendInvitation(
                pav::InvitationProperties(kind, value, message, question, answer, QString(), -1), m_groupUri,
                emailAccountId, QString(), QString());
        }
    }
    close();
}

void GroupComposeInvite::onClosed() {
    if (m_tokenEntry) m_tokenEntry->removeAllTokens();
}

void GroupComposeInvite::onBarcodeShown() {
    PAV_USER_EVENT("onBarcodeShown");
    auto* page = qobject_cast<Page*>(prv_find("page"));
    if (page) page->removeAllActions();
    delete m_scanner.data();
    m_scanner = new ScanBarCodeSheet(m_services, page != nullptr, nullptr, QString());
    connect(m_scanner.data(), &ScanBarCodeSheet::barCodeScanned, this, &GroupComposeInvite::onBarCodeScanned);
}

void GroupComposeInvite::prv_toast(const QString& text) {
    if (m_activityContext)
        m_activityContext->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::TopCenter, QString(), {},
                                           wm::system::SystemUiModality::Application);
}

void GroupComposeInvite::onBarCodeScanned(QString code) {
    PAV_USER_EVENT("onBarCodeScanned");
    close();
    if (!code.startsWith(QLatin1String("pav:"))) {
        prv_toast(tr("Must be a PAV QR code"));
        return;
    }
    const QString pin = code.right(8);
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav || m_groupUri.isEmpty()) return;
    const QSharedPointer<pav::GroupInvitationManager> invitations = pav->groupManager()->groupInvitationManager();
    m_cookie = QString::number(QRandomGenerator::global()->generate() & 0x7fffffffU);
    connect(invitations.data(), &pav::GroupInvitationManager::qrCodeResponded, this,
            &GroupComposeInvite::onGroupBarcodeScannedResponse, Qt::UniqueConnection);
    invitations->sendInvitation(
        pav::InvitationProperties(st_pinKind, pin.toUpper(), QString(), QString(), QString(), QString(), -1),
        m_groupUri, QString(), code, m_cookie);
}

void GroupComposeInvite::onGroupBarcodeScannedResponse(QString cookie, QString status) {
    if (cookie != m_cookie) return;
    PAV_USER_EVENT("onGroupBarcodeScannedResponse");
    if (status == QLatin1String("AlreadyAMember"))
        prv_toast(tr("Already a member"));
    else if (status == QLatin1String("AttemptingToJoin"))
        prv_toast(tr("Invitation sent"));
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (pav)
        disconnect(pav->groupManager()->groupInvitationManager().data(), &pav::GroupInvitationManager::qrCodeResponded,
                   this, &GroupComposeInvite::onGroupBarcodeScannedResponse);
    m_cookie.clear();
}

}  // namespace pavui
