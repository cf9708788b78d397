#include "pav/NfcManager.h"

#include "iface/ObservableMonitor.h"
#include "pav/GlobalsManager.h"
#include "pav/JsonWriter.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/Log.h"
#include "pav/OptionsManager.h"
#include "platform/QtMobilitySubset/QNdefMessage.h"
#include "platform/system/nfc.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <cstdint>

namespace pav {

const char* const NfcManager::mimeType = "application/vnd.orv.nfc.ndef";
const char* const NfcManager::recordType = "orv.im:pav.52cb44481874219d";
const char* const NfcManager::recordId = "PAVInvitation";

namespace {

NfcManager::StartTimer& startTimerHook() {
    static NfcManager::StartTimer st_timer;
    return st_timer;
}

// The share content of one invitation: a message of one external record.
QByteArray ndefMessage(const QByteArray& invitation) {
    QtMobilitySubset::QNdefRecord record;
    record.setTypeNameFormat(QtMobilitySubset::QNdefRecord::ExternalRtd);
    record.setType(NfcManager::recordType);
    record.setId(NfcManager::recordId);
    record.setPayload(invitation);
    return QtMobilitySubset::QNdefMessage(record).toByteArray();
}

}  // namespace

NfcManager::NfcManager(QSharedPointer<ListApiMultiplexer> multiplexer, QSharedPointer<GlobalsManager> globals,
                       QExplicitlySharedDataPointer<OptionsManager> options)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_globals(std::move(globals)),
      m_options(std::move(options)) {
    const QPointer<NfcManager> alive(this);
    const boost::function<void()> start = [alive] {
        if (alive) alive->init();
    };
    if (startTimerHook())
        startTimerHook()(startDelayMs, start);
    else
        QTimer::singleShot(startDelayMs, this, [start] { start(); });
}

NfcManager::~NfcManager() {
    m_autoSharingMonitor.reset();
    m_profileMonitor.reset();
    m_multiplexer->pipe()->unsubscribe(this);
    if (!m_invitationId.isEmpty()) {
        prv_cancel();
        m_shareManager.setShareMode(wm::system::NfcShareMode::Disabled);
    }
}

void NfcManager::setStartTimer(const StartTimer& timer) { startTimerHook() = timer; }

void NfcManager::init() {
    m_multiplexer->pipe()->subscribe(
        this, QStringLiteral("nfcInvite"),
        [this](QObject*, const iface::JsonReaderAttribute& message) { prv_handleNfcInvite(message); });
    connect(&m_shareManager, &wm::system::NfcShareManager::finished, this, &NfcManager::success);
    connect(&m_shareManager, &wm::system::NfcShareManager::error, this, &NfcManager::failure);
    m_profileMonitor = iface::ObservableMonitor::createShared([this] { prv_checkProfileName(); }, "nfcProfile", true);
    m_autoSharingMonitor =
        iface::ObservableMonitor::createShared([this] { prv_updateAutoSharing(); }, "nfcAutoSharing", true);
}

bool NfcManager::startSharing(bool turnOn) {
    if (turnOn) {
        nfc_set_setting(NFC_SETTING_ENABLED, true);
    } else {
        bool enabled = false;
        nfc_get_setting(NFC_SETTING_ENABLED, &enabled);
        if (!enabled) return false;
    }
    if (!autoAddOnTap() && m_invitePayload.isEmpty()) prv_askForInvitation(false);
    return true;
}

void NfcManager::stopSharing() {
    if (autoAddOnTap() || m_invitationId.isEmpty()) return;
    prv_cancel();
    m_shareManager.setShareMode(wm::system::NfcShareMode::Disabled);
}

bool NfcManager::nfcEnabled() const {
    std::uint64_t status = 0;
    nfc_get_channel_status(NFC_CHANNEL_TYPE_DEVICE, &status);
    return (status & 0x7) == 0x7;
}

bool NfcManager::autoAddOnTap() { return m_options->value(OptionsManager::autoAddContactOnNfcTap).toBool(); }

void NfcManager::success(wm::system::NfcShareSuccess::Type) {
    prv_send(Requests::make("nfcInviteSent"), true);
    emit nfcInvitationStatus(true);
    prv_forget();
    if (autoAddOnTap()) prv_send(Requests::make("nfcInviteCreate"), false);
}

void NfcManager::failure(wm::system::NfcShareError::Type) {
    if (m_invitationId.isEmpty()) return;
    prv_cancel();
    prv_send(Requests::make("nfcInviteCreate"), false);
    emit nfcInvitationStatus(false);
}

void NfcManager::prv_handleNfcInvite(const iface::JsonReaderAttribute& message) {
    if (!m_invitationId.isEmpty()) return;
    const iface::JsonReaderNode value = message.toNode();
    QString invite;
    iface::JsonReaderAttribute(value, "invite").read(invite);
    if (invite == m_invitePayload) return;
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(invite.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        PAV_LOG(2) << "nfcInvite dropped: its invite is not base64";
        return;
    }
    QString id;
    iface::JsonReaderAttribute(value, "id").read(id);
    m_invitationId = id;
    m_invitePayload = invite;
    m_shareManager.setShareContent(QString::fromLatin1(mimeType), ndefMessage(decoded.decoded));
}

void NfcManager::prv_checkProfileName() {
    const QString name = m_globals->profile().name();
    if (m_profileName.isEmpty()) {
        m_profileName = name;
        return;
    }
    if (m_invitationId.isEmpty() || name == m_profileName) return;
    prv_cancel();
    m_profileName = name;
    prv_send(Requests::make("nfcInviteCreate"), false);
}

void NfcManager::prv_updateAutoSharing() {
    if (!m_options->value(OptionsManager::setupAndRestoreComplete).toBool()) return;
    const bool connected = m_multiplexer->pipe()->connected().get();
    if (!connected) {
        prv_forget();
        return;
    }
    if (autoAddOnTap()) {
        if (m_invitePayload.isEmpty()) prv_askForInvitation(true);
    } else if (!m_invitationId.isEmpty()) {
        prv_cancel();
        m_shareManager.setShareMode(wm::system::NfcShareMode::Disabled);
    }
}

void NfcManager::prv_send(const QSharedPointer<JsonWriter>& message, bool withId) {
    if (withId) message->addAttribute(QStringLiteral("id"), m_invitationId);
    m_requests.sendOwn(message);
}

void NfcManager::inviteReceived(const QString& invite, bool autoAccept) {
    const QSharedPointer<JsonWriter> message = Requests::make("nfcInviteReceived");
    message->addAttribute(QStringLiteral("invite"), invite);
    message->addAttribute(QStringLiteral("autoAccept"), autoAccept);
    m_requests.send(message);
}

void NfcManager::prv_cancel() {
    prv_send(Requests::make("nfcInviteCancelled"), true);
    prv_forget();
}

void NfcManager::prv_forget() {
    m_invitationId.clear();
    m_invitePayload.clear();
}

void NfcManager::prv_askForInvitation(bool own) {
    m_shareManager.setShareMode(wm::system::NfcShareMode::Data);
    if (own)
        prv_send(Requests::make("nfcInviteCreate"), false);
    else
        m_requests.send(Requests::make("nfcInviteCreate"));
}

}  // namespace pav
