#include "pavui/invitations/ComposeInviteActivity.h"

#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/IgnoreManager.h"
#include "pav/Log.h"
#include "pav/NfcManager.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pav/RequestManager.h"
#include "pavui/AccountServiceHelper.h"
#include "pavui/AllServices.h"
#include "pavui/CategoryUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/OkCancelDialog.h"
#include "pavui/PimContactPickerSheet.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/SmartTextArea.h"
#include "pavui/contactBarcode.h"
#include "pavui/invitations/InviteTokenHandler.h"
#include "pavui/invitations/categoryDropDown.h"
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
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/wm/PpsObject.h"
#include "platform/wm/device/DeviceInfo.h"

namespace pavui {

namespace {

using wm::extensions::rillwork::tokenentry::TokenEntry;

const char* const st_webAddressOption = "productWebAddress";
const char* const st_defaultWebAddress = "https://pav.example.invalid/";

QString prv_type(ComposeInviteActivity::TokenData* token) {
    return token->miscellaneous().toMap().value(QStringLiteral("type")).toString();
}

// A recipient Send invites: one of a PIN or an e-mail address.
bool prv_sendable(ComposeInviteActivity::TokenData* token) {
    const QString type = prv_type(token);
    return type == QLatin1String("pin") || type == QLatin1String("email");
}

}  // namespace

ComposeInviteActivity::ComposeInviteActivity(const QSharedPointer<AllServices>& services,
                                             const SpActivityContext& activityContext, Finish finish,
                                             const QString& presetValue, const QString& presetDisplayName)
    : Activity(SpNavigationContext(), activityContext),
      m_services(services),
      m_categories(CategoryUtil::sortedCategories(services, true)),
      m_contactPicker(new PimContactPickerSheet(this)),
      m_finish(std::move(finish)) {
    pav::PAVServices* pavServices = services->pavServices().data();

    registerControlTypes();
    wm::rillwork::QmlDocument* document = QmlDocumentMgr::createDocument(QStringLiteral("ComposeInvitePage.qml"), this);
    if (document) {
        document->setContextProperty(QStringLiteral("nfcManager"), pavServices->nfcManager().data());
        m_page = document->createRootObject<wm::rillwork::Page>();
    }
    pavServices->nfcManager()->nfcEnabled();
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "ComposeInvitePage.qml has no page";
        return;
    }

    m_tokenEntry = m_page->findChild<TokenEntry*>(QStringLiteral("tokenEntry"));
    auto addArea = [this](const char* container, const char* name, int max, SmartTextArea::Validator validator) {
        auto* area = new SmartTextArea(std::move(validator), max, nullptr);
        area->setObjectName(QLatin1String(name));
        if (auto* box = m_page->findChild<wm::rillwork::Container*>(QLatin1String(container)))
            box->add(area);
        else
            area->setParent(m_page);
        return area;
    };
    auto blankCheck = [this](const char* name, const char* hint) {
        return [this, name, hint](const QString& text) {
            auto* field = m_page ? m_page->findChild<SmartTextArea*>(QLatin1String(name)) : nullptr;
            if (!field) return false;
            const bool blank = text.trimmed().isEmpty();
            field->setHintText(blank ? tr("This field cannot be left blank") : tr(hint));
            return blank;
        };
    };
    addArea("messageContainer", "message", textBounds::invitationMessage, [](const QString&) { return false; });
    SmartTextArea* question = addArea("questionContainer", "questionField", textBounds::securityQuestion,
                                      blankCheck("questionField", "Enter a question"));
    SmartTextArea* answer = addArea("answerContainer", "answerField", textBounds::securityAnswer,
                                    blankCheck("answerField", "Enter a response"));
    connect(question, &SmartTextArea::textChanging, this, &ComposeInviteActivity::onQuestionChanging);
    connect(answer, &SmartTextArea::textChanging, this, &ComposeInviteActivity::onAnwserChanging);
    for (const char* name : {"questionContainer", "standardContainer"})
        if (auto* node = m_page->findChild<wm::rillwork::VisualNode*>(QLatin1String(name)))
            connect(node, &wm::rillwork::VisualNode::visibleChanged, this,
                    &ComposeInviteActivity::onQAContainerVisibleChanged);

    if (m_tokenEntry) {
        m_tokenHandler = new InviteTokenHandler(m_tokenEntry, services, true);
        connect(m_tokenHandler, &InviteTokenHandler::contactPickerTapped, this, &ComposeInviteActivity::onAdded);
        m_tokenEntry->activateCompletionThreading();
        m_tokenEntry->setFocusPolicy(6);
        connect(m_tokenEntry, &TokenEntry::tokenAdded, this, &ComposeInviteActivity::onTokenAdded);
        connect(m_tokenEntry, &TokenEntry::tokenRemoved, this, &ComposeInviteActivity::onTokenRemoved);
    }
    connect(m_contactPicker, &PimContactPickerSheet::contactSelected, this, &ComposeInviteActivity::onContactReturned);

    const std::pair<const char*, void (ComposeInviteActivity::*)()> actions[] = {
        {"sendAction", &ComposeInviteActivity::onInvited},
        {"cancelAction", &ComposeInviteActivity::onClose},
        {"nfcAction", &ComposeInviteActivity::onNfcShown},
        {"barcodeAction", &ComposeInviteActivity::onBarcodeShown}};
    for (const auto& action : actions)
        if (auto* item = m_page->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(action.first)))
            connect(item, &wm::rillwork::AbstractActionItem::triggered, this, action.second);
    connect(pavServices->nfcManager().data(), &pav::NfcManager::nfcInvitationStatus, this,
            &ComposeInviteActivity::nfcInviteStatus);

    m_initMonitor = new iface::ObservableMonitor([this] { prv_initPage(); }, this);
    if (auto* send = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("sendAction")))
        send->setEnabled(false);

    if (!presetValue.isEmpty() && m_tokenEntry) {
        m_tokenEntry->addToken(m_tokenHandler->createPresetToken(presetValue, presetDisplayName));
        m_tokenEntry->setEditable(false);
        onTokenListChanged(nullptr);
        prv_removePageActions();
    }
}

ComposeInviteActivity::~ComposeInviteActivity() {
    if (m_mode == 2 && m_services && m_services->pavServices()) m_services->pavServices()->nfcManager()->stopSharing();
    // A page never shown by a sheet or a pane is still ours.
    if (m_page && !m_page->parent()) delete m_page.data();
}

wm::rillwork::Page* ComposeInviteActivity::page() { return m_page; }

QObject* ComposeInviteActivity::prv_find(const char* name) const {
    return m_page ? m_page->findChild<QObject*>(QLatin1String(name)) : nullptr;
}

bool ComposeInviteActivity::prv_visible(const char* name) const {
    QObject* object = prv_find(name);
    return object && object->property("visible").toBool();
}

QString ComposeInviteActivity::prv_text(const char* name) const {
    QObject* object = prv_find(name);
    return object ? object->property("text").toString() : QString();
}

void ComposeInviteActivity::prv_removePageActions() {
    if (m_page) m_page->removeAllActions();
}

void ComposeInviteActivity::prv_initPage() {
    if (!m_page) return;
    if (auto* message = m_page->findChild<SmartTextArea*>(QStringLiteral("message"))) {
        message->setText(tr("I'd like to invite you to chat over Wintermoss Vazozizur."), false);
        message->setHintText(tr("Message"));
    }
    if (auto* question = m_page->findChild<SmartTextArea*>(QStringLiteral("questionField")))
        question->setHintText(tr("Enter a question"));
    if (auto* answer = m_page->findChild<SmartTextArea*>(QStringLiteral("answerField")))
        answer->setHintText(tr("Enter a response"));

    pav::PAVServices* pavServices = m_services->pavServices().data();
    pavServices->contactManager()->categories();
    fillCategoryDropDown(m_categories, m_page->findChild<wm::rillwork::DropDown*>(QStringLiteral("category")),
                         m_services);
    const QVariant show = pavServices->optionsManager()->value(QStringLiteral("showSecurityQuestionOnInvites"));
    const bool showQuestion = show.canConvert<bool>() && show.toBool();
    if (auto* container = m_page->findChild<wm::rillwork::VisualNode*>(QStringLiteral("securityQuestionContainer")))
        container->setVisible(showQuestion);
    prv_updateSendAction();
    if (m_tokenEntry) m_tokenEntry->setLookupEnabled(wm::pim::contacts::ContactService().isRemoteSearchAvailable());
    LocaleManager::trackLocale();
}

void ComposeInviteActivity::prv_updateSendAction() {
    auto* send = m_page ? m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("sendAction")) : nullptr;
    if (!send) return;
    bool enabled = m_hasTokens;
    if (prv_visible("securityQuestionContainer") && prv_visible("standardContainer") &&
        (!m_answerNonEmpty || (prv_visible("questionContainer") && !m_questionNonEmpty)))
        enabled = false;
    send->setEnabled(enabled);
}

void ComposeInviteActivity::onQAContainerVisibleChanged(bool) { prv_updateSendAction(); }

void ComposeInviteActivity::onAnwserChanging(QString text) {
    m_answerNonEmpty = !text.trimmed().isEmpty();
    prv_updateSendAction();
}

void ComposeInviteActivity::onQuestionChanging(QString text) {
    m_questionNonEmpty = !text.trimmed().isEmpty();
    prv_updateSendAction();
}

void ComposeInviteActivity::onTokenListChanged(TokenData* const) {
    // Send is offered for what it can send: a token of no known type invites nobody.
    m_hasTokens = false;
    if (m_tokenEntry)
        for (TokenData* token : m_tokenEntry->tokens()) m_hasTokens = m_hasTokens || prv_sendable(token);
    prv_updateSendAction();
}

void ComposeInviteActivity::onTokenAdded(TokenData* const data) {
    PAV_USER_EVENT("tokenAdded");
    if (data && prv_type(data) == QLatin1String("phone"))
        prv_sendByText(data);
    else
        onTokenListChanged(data);
}

void ComposeInviteActivity::onTokenRemoved(TokenData* const data) {
    PAV_USER_EVENT("tokenRemoved");
    onTokenListChanged(data);
}

void ComposeInviteActivity::onAdded() {
    PAV_USER_EVENT("contactPickerTapped");
    m_contactPicker->open();
}

void ComposeInviteActivity::onContactReturned(pav::InvitationProperties::Type type, QString value, QString title,
                                              QString imageSource) {
    PAV_USER_EVENT("contactSelected");
    if (!m_tokenEntry || !m_tokenHandler) return;
    auto* token = new TokenData;
    token->setTitle(title);
    const bool email = type == 3;
    token->setDescription((email ? tr("Email: %1") : tr("PIN: %1")).arg(value));
    token->setMiscellaneous(
        QVariantMap{{QStringLiteral("type"), email ? QStringLiteral("email") : QStringLiteral("pin")},
                    {QStringLiteral("value"), value}});
    if (m_tokenHandler->isDuplicate(token)) {
        delete token;
        return;
    }
    token->setImageSource(QUrl(imageSource));
    m_tokenEntry->addToken(token);
}

QString ComposeInviteActivity::prv_webAddress() const {
    const QString address =
        m_services->pavServices()->optionsManager()->value(QLatin1String(st_webAddressOption)).toString();
    return address.isEmpty() ? QLatin1String(st_defaultWebAddress) : address;
}

void ComposeInviteActivity::prv_sendByText(TokenData* token) {
    QString pin = wm::device::HardwareInfo().pin();
    if (pin.startsWith(QLatin1String("0x"))) pin = pin.mid(2);
    const QString number = token->miscellaneous().toMap().value(QStringLiteral("value")).toString();
    const QVariantMap map{
        {QStringLiteral("to"), QVariantList{number}},
        {QStringLiteral("body"), tr("Click this PIN to invite me to PAV.\n") + QStringLiteral("pin:") + pin +
                                     QLatin1Char('\n') + prv_webAddress()}};
    bool ok = false;
    const QByteArray data = wm::PpsObject::encode(map, &ok);
    if (!ok) return;
    connect(&m_invokeManager, &wm::system::InvokeManager::childCardDone, this, &ComposeInviteActivity::onChildCardDone,
            Qt::UniqueConnection);
    wm::system::InvokeRequest request;
    request.setAction(QStringLiteral("wm.action.COMPOSE"));
    request.setMimeType(QStringLiteral("application/text_messaging"));
    request.setData(data);
    delete m_smsReply.data();
    m_smsReply = m_invokeManager.invoke(request);
    if (m_smsReply) {
        m_smsReply->setParent(this);
        connect(m_smsReply.data(), &wm::system::InvokeReply::finished, this, &ComposeInviteActivity::onInvokeFinished);
    }
    if (m_tokenEntry) m_tokenEntry->removeToken(token);
}

void ComposeInviteActivity::onInvokeFinished() {
    PAV_LOG(pav::LogFilter::Info) << "SMS invoke finished";
    if (!m_smsReply) return;
    m_smsReply->disconnect(this);
    if (m_smsReply->error() != wm::system::InvokeReplyError::None) {
        PAV_LOG(pav::LogFilter::Warning) << "Text message composer failed:" << m_smsReply->error();
    }
}

void ComposeInviteActivity::onChildCardDone(const wm::system::CardDoneMessage&) {}

void ComposeInviteActivity::onInvited() {
    PAV_USER_EVENT("onInvite");
    if (!m_tokenEntry || !m_page) return;
    const QList<TokenData*> tokens = m_tokenEntry->tokens();
    for (TokenData* token : tokens)
        if (prv_type(token) == QLatin1String("email")) {
            if (AccountServiceHelper::ensureDefaultAccount()) return;
            break;
        }

    const QString message = prv_text("message");
    QString question;
    QString answer;
    auto* security = m_page->findChild<wm::rillwork::DropDown*>(QStringLiteral("securityDropDown"));
    if (prv_visible("securityQuestionContainer") && security && security->selectedIndex() != 0) {
        answer = prv_text("answerField").trimmed();
        question =
            security->selectedIndex() == security->count() - 1 ? prv_text("questionField") : prv_text("questionLabel");
    }
    const int categoryId =
        CategoryUtil::selectedCategoryId(m_page->findChild<wm::rillwork::DropDown*>(QStringLiteral("category")));

    pav::PAVServices* pavServices = m_services->pavServices().data();
    QList<InvitationProperties> pinInvites;
    QList<EmailInvitationProperties> emailInvites;
    for (TokenData* token : tokens) {
        const QVariantMap data = token->miscellaneous().toMap();
        const QString type = data.value(QStringLiteral("type")).toString();
        const QString value = data.value(QStringLiteral("value")).toString();
        if (type == QLatin1String("email")) {
            const wm::pim::account::Account account = AccountServiceHelper::defaultAccount();
            if (!account.isValid()) continue;
            const QString subject =
                tr("Wintermoss Vazozizur Add Request from %1").arg(pavServices->globalsManager()->profile().name());
            const QString footer =
                QStringLiteral("-------o-------\n") +
                tr("If you don't currently have the required application on your device, please visit %1 to learn "
                   "more about this service.  Once you've installed Wintermoss Vazozizur, contact the original "
                   "inviter and request another invitation.")
                    .arg(prv_webAddress());
            emailInvites << EmailInvitationProperties(
                static_cast<int>(account.id()), account.settingsProperty(QStringLiteral("email_address")).toString(),
                value, subject, QStringLiteral("%1\n%2").arg(message, footer), question, answer, categoryId);
        } else if (type == QLatin1String("pin")) {
            pinInvites << InvitationProperties(0, value.toUpper(), message, question, answer,
                                               data.value(QStringLiteral("customDisplayName")).toString(), categoryId);
        }
    }

    if (auto* send = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("sendAction")))
        send->setEnabled(false);
    // The lookups and the ignore list live while the check waits for them.
    QList<iface::ObservableValue<pav::PinToUser>> owners;
    for (const InvitationProperties& invite : pinInvites)
        owners << pavServices->contactManager()->userForPin(invite.value());
    const pav::IgnoreManager::List::Handle ignored = pavServices->ignoreManager()->ignoredUsers();
    new iface::RunUntilTrue(
        [this, pinInvites, emailInvites, owners, ignored] { return checkForBlockedContacts(pinInvites, emailInvites); },
        this);
}

bool ComposeInviteActivity::checkForBlockedContacts(QList<InvitationProperties> pinInvites,
                                                    QList<EmailInvitationProperties> emailInvites) {
    pav::PAVServices* pavServices = m_services->pavServices().data();
    const QSharedPointer<pav::ContactManager> contacts = pavServices->contactManager();
    const QSharedPointer<pav::IgnoreManager> ignored = pavServices->ignoreManager();
    QStringList blocked;
    for (const InvitationProperties& invite : pinInvites) {
        const QString userUri = contacts->userForPin(invite.value()).get().userUri();
        const int state = contacts->pinLookupState(invite.value());
        if (state == 2) return false;
        if (state != 0) continue;
        if (ignored->isLoading()) return false;
        if (ignored->isIgnored(userUri)) blocked << invite.value().toUpper();
    }
    if (blocked.isEmpty()) {
        sendInvitations(pinInvites, emailInvites, QList<QString>());
        return true;
    }
    const bool one = blocked.size() == 1;
    QPointer<ComposeInviteActivity> self(this);
    new OkCancelDialog(
        one ? tr("Contact is Blocked") : tr("Contacts are Blocked"),
        (one ? tr("If you continue, the contact %1 will be removed from your blocked list and invited to PAV.")
             : tr("If you continue, the contacts %1 will be removed from your blocked list and invited to PAV."))
            .arg(blocked.join(QLatin1Char(' '))),
        tr("Cancel"), tr("Continue"),
        [self, pinInvites, emailInvites, blocked] {
            if (self) self->sendInvitations(pinInvites, emailInvites, blocked);
        },
        [self] {
            if (self) self->prv_updateSendAction();
        });
    return true;
}

void ComposeInviteActivity::sendInvitations(QList<InvitationProperties> pinInvites,
                                            QList<EmailInvitationProperties> emailInvites,
                                            QList<QString> blockedInvites) {
    pav::PAVServices* pavServices = m_services->pavServices().data();
    for (const QString& pin : blockedInvites) {
        const QString userUri = pavServices->contactManager()->userForPin(pin).get().userUri();
        if (!userUri.isEmpty()) pavServices->ignoreManager()->unignore(userUri);
    }
    if (pinInvites.isEmpty() && emailInvites.isEmpty()) {
        // Nothing went out: the page stays for the user to correct.
        PAV_LOG(pav::LogFilter::Info) << "No invitation to send";
        prv_updateSendAction();
        return;
    }
    const QSharedPointer<pav::RequestManager> requests = pavServices->requestManager();
    for (const InvitationProperties& invite : pinInvites) requests->sendContactInvitation(invite);
    for (const EmailInvitationProperties& invite : emailInvites) requests->sendEmailInvitation(invite);
    if (activityContext())
        activityContext()->showSystemToast(tr("Invitation sent"), QUrl(), wm::system::SystemUiPosition::BottomCenter,
                                           QString(), {}, wm::system::SystemUiModality::Application);
    if (m_finish) m_finish();
}

void ComposeInviteActivity::onNfcShown() {
    PAV_USER_EVENT("nfcShown");
    if (!m_page) return;
    m_mode = 2;
    if (auto* titleBar = m_page->findChild<wm::rillwork::TitleBar*>(QStringLiteral("titleBar"))) {
        titleBar->setTitle(tr("Tap to Invite"));
        titleBar->setAcceptAction(nullptr);
    }
    prv_removePageActions();
    if (auto* content = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
            QStringLiteral("asset:///NfcTapSheet.qml")))
        m_page->setContent(content);
    if (!m_services->pavServices()->nfcManager()->startSharing(false)) {
        QPointer<ComposeInviteActivity> self(this);
        new OkCancelDialog(
            tr("NFC radio is Off"), tr("Do you want to turn on the NFC?"), tr("No"), tr("Yes"),
            [self] {
                if (self) self->turnNfcOn();
            },
            [self] {
                if (self && self->m_finish) self->m_finish();
            });
    }
}

void ComposeInviteActivity::turnNfcOn() { m_services->pavServices()->nfcManager()->startSharing(true); }

void ComposeInviteActivity::nfcInviteStatus(bool sent) {
    if (sent && m_finish) m_finish();
}

void ComposeInviteActivity::onClose() {
    PAV_LOG(pav::LogFilter::Info) << "onClose";
    if (m_finish) m_finish();
}

void ComposeInviteActivity::onBarcodeShown() {
    PAV_USER_EVENT("barcodeShown");
    prv_removePageActions();
    auto* scanner = new ScanBarCodeSheet(m_services, m_page != nullptr, nullptr);
    connect(scanner, &ScanBarCodeSheet::barCodeScanned, this, &ComposeInviteActivity::onBarCodeScanned);
}

void ComposeInviteActivity::onBarCodeScanned(QString code) {
    PAV_LOG(pav::LogFilter::Info) << "Barcode scanned";
    const std::optional<ContactBarcode> barcode = parseContactBarcode(code);
    if (!barcode) return;
    pav::PAVServices* pavServices = m_services->pavServices().data();
    const QString greeting = contactBarcodeGreeting(*barcode, pavServices->globalsManager()->profile().name());
    const int categoryId = CategoryUtil::selectedCategoryId(
        m_page ? m_page->findChild<wm::rillwork::DropDown*>(QStringLiteral("category")) : nullptr);
    pavServices->requestManager()->sendContactInvitation(
        InvitationProperties(0, barcode->pin, greeting, QString(), QString(), QString(), categoryId));
    if (activityContext())
        activityContext()->showSystemToast(tr("Invitation sent"), QUrl(), wm::system::SystemUiPosition::TopCenter,
                                           QString(), {}, wm::system::SystemUiModality::Application);
    if (m_finish) m_finish();
}

}  // namespace pavui
