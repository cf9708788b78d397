// The relay of other programs' invocations and the contact picker's exchange with the core.
#include "iface/RunUntilTrue.h"
#include "pav/JsonWriter.h"
#include "pav/Log.h"
#include "pav/PpsJsonSource.h"
#include "pav/SocialPlatformManager.h"
#include "platform/pps/decoder.h"
#include "platform/pps/encoder.h"

#include <QtCore/QDebug>

#include <cstring>

namespace pav {

namespace {

QString textOf(const iface::JsonReaderNode& node, const char* name) {
    QString text;
    iface::JsonReaderAttribute(node, name).read(text);
    return text;
}

bool flagOf(const iface::JsonReaderNode& node, const char* name) {
    bool flag = false;
    iface::JsonReaderAttribute(node, name).read(flag);
    return flag;
}

bool hasMember(const iface::JsonReaderNode& node, const char* name) {
    return iface::JsonReaderAttribute(node, name).toNode().found();
}

}  // namespace

void SocialPlatformManager::requestPicker(const QString& gid, const QString& displayName, const QString& invokeData,
                                          PickerCallback callback) {
    PAV_LOG_BARE(1) << "requestPicker() [invokeBlob]:" << invokeData << "[gid from iF]:" << gid
                    << "[dName from iF]:" << displayName;
    m_pickerCallback = std::move(callback);
    m_pickerGid = gid;
    new iface::RunUntilTrue([this, invokeData] { return prv_trySendPickerData(invokeData); }, this);
}

bool SocialPlatformManager::prv_trySendPickerData(const QString& invokeData) {
    if (isTpaListLoading()) return false;
    prv_relay(invokeData);
    return true;
}

void SocialPlatformManager::invokeComposeSheet(const QString& invokeData, ComposeSheetCallback callback) {
    m_composeSheetCallback = std::move(callback);
    prv_relay(invokeData);
}

void SocialPlatformManager::invokeContactChat(const QString& invokeData, ContactChatCallback callback) {
    m_contactChatCallback = std::move(callback);
    prv_relay(invokeData);
}

void SocialPlatformManager::prv_relay(const QString& invokeData) {
    static const struct {
        const char* name;
        Handler handler;
    } handlers[] = {
        {"contactPicker", &SocialPlatformManager::handleInvokeContactPicker},
        {"contactInvitation", &SocialPlatformManager::handleInvokeComposeSheet},
        {"contactChat", &SocialPlatformManager::handleInvokeContactChat},
    };
    const QByteArray data = invokeData.toUtf8();
    pps_encoder_t encoder;
    pps_encoder_initialize(&encoder, false);
    pps_encoder_start_object(&encoder, "@relay");
    const bool encoded = pps_encoder_add_json(&encoder, "dat", data.constData()) == PPS_ENCODER_OK &&
                         pps_encoder_end_object(&encoder) == PPS_ENCODER_OK;
    pps_decoder_t decoder;
    bool decoded = false;
    if (encoded) {
        decoded = pps_decoder_initialize(&decoder, pps_encoder_buffer(&encoder)) == PPS_DECODER_OK;
        if (decoded && pps_decoder_push(&decoder, "@relay") == PPS_DECODER_OK &&
            pps_decoder_type(&decoder, "dat") == PPS_TYPE_OBJECT &&
            pps_decoder_push(&decoder, "dat") == PPS_DECODER_OK && pps_decoder_length(&decoder) == 1) {
            const char* const name = pps_decoder_name(&decoder);
            for (const auto& row : handlers) {
                if (!name || std::strcmp(name, row.name) != 0) continue;
                PpsJsonSource source(&decoder);
                const iface::JsonReaderNode root(&source);
                (this->*row.handler)(iface::JsonReaderAttribute(root, row.name));
                pps_decoder_cleanup(&decoder);
                pps_encoder_cleanup(&encoder);
                return;
            }
        }
    }
    if (decoded) pps_decoder_cleanup(&decoder);
    pps_encoder_cleanup(&encoder);
    PAV_LOG(2) << "Dropped invocation data that names no invocation, size" << data.size();
}

void SocialPlatformManager::handleInvokeContactPicker(const iface::JsonReaderAttribute& value) {
    PAV_LOG_BARE(1) << "handleInvokeContactPicker()";
    const iface::JsonReaderNode message = value.toNode();
    const iface::JsonReaderNode payload = iface::JsonReaderAttribute(message, "payload").toNode();
    const QSharedPointer<JsonWriter> request = Requests::make("requestPicker");
    const QString tpaUri = tpaUriForGid(m_pickerGid);
    PAV_LOG_BARE(1) << "handleInvokeContactPicker: [gid]: " << m_pickerGid << "[tpaUri]:" << tpaUri;
    request->addAttribute(QStringLiteral("tpaUri"), tpaUri);
    prv_writePickerPayload(payload, request->addChild(QStringLiteral("payload"), JsonWriter::Object));
    PAV_LOG_BARE(1) << "Sending requestPicker over PPS";
    m_requests.send(request);
}

// The children close as their writers go, before the request is sent.
void SocialPlatformManager::prv_writePickerPayload(const iface::JsonReaderNode& payload,
                                                   const QSharedPointer<JsonWriter>& out) {
    if (out && hasMember(payload, "DownloadContactPicker")) {
        PAV_LOG_BARE(1) << "DownloadContactPicker exists";
        out->addChild(QStringLiteral("DownloadContactPicker"), JsonWriter::Object);
    } else if (out && hasMember(payload, "JoinContactPicker")) {
        PAV_LOG_BARE(1) << "JoinContactPicker exists";
        const QSharedPointer<JsonWriter> join = out->addChild(QStringLiteral("JoinContactPicker"), JsonWriter::Object);
        const iface::JsonReaderNode in = iface::JsonReaderAttribute(payload, "JoinContactPicker").toNode();
        static const char* const names[] = {"connectionId", "cookie", "message", "expiry"};
        QString texts[4];
        for (int i = 0; i < 4; ++i) texts[i] = textOf(in, names[i]);
        PAV_LOG_BARE(1) << "[connectionId]:" << texts[0] << "[cookie]:" << texts[1] << "[message]:" << texts[2]
                        << "[expiry]:" << texts[3];
        for (int i = 0; join && i < 4; ++i)
            if (!texts[i].isEmpty()) join->addAttribute(QString::fromLatin1(names[i]), texts[i]);
    }
}

void SocialPlatformManager::requestPickerResponseHandler(const iface::JsonReaderAttribute& value) {
    PAV_LOG_BARE(1) << "requestPickerResponseHandler";
    const iface::JsonReaderNode message = value.toNode();
    const bool success = flagOf(message, "success");
    PAV_LOG_BARE(1) << "success:" << (success ? "true" : "false");
    const QString tpaUri = textOf(message, "tpaUri");
    PAV_LOG_BARE(1) << "tpaUri:" << tpaUri;
    PickerCriteria criteria;
    if (hasMember(message, "filteringCriteria")) {
        criteria.gid = tpa(tpaUri).gid();
        const iface::JsonReaderNode rules = iface::JsonReaderAttribute(message, "filteringCriteria").toNode();
        criteria.invert = flagOf(rules, "invert");
        criteria.multiselect = flagOf(rules, "multiselect");
        criteria.removeBlockedContacts = flagOf(rules, "removeBlockedContacts");
    }
    PAV_LOG_BARE(1) << "Calling response callback...";
    if (m_pickerCallback)
        m_pickerCallback(success, criteria);
    else
        PAV_LOG(2) << "requestPickerResponse without a picker callback";
}

void SocialPlatformManager::handleInvokeComposeSheet(const iface::JsonReaderAttribute& value) {
    PAV_LOG_BARE(1) << "handleInvokeComposeSheet()";
    const iface::JsonReaderNode message = value.toNode();
    QString ecoid = textOf(message, "ecoid");
    PAV_LOG_BARE(1) << "ecoid:" << ecoid;
    QString displayName = textOf(message, "display_name");
    PAV_LOG_BARE(1) << "display_name:" << displayName;
    QString inviteMessage = textOf(message, "invite_msg");
    PAV_LOG_BARE(1) << "custom_message:" << inviteMessage;
    PAV_LOG_BARE(1) << "Calling contact invitation callback...";
    if (m_composeSheetCallback)
        m_composeSheetCallback(ecoid, displayName, inviteMessage);
    else
        PAV_LOG(2) << "contactInvitation without a callback";
}

void SocialPlatformManager::handleInvokeContactChat(const iface::JsonReaderAttribute& value) {
    const QString ecoid = textOf(value.toNode(), "ecoid");
    if (m_contactChatCallback)
        m_contactChatCallback(ecoid);
    else
        PAV_LOG(2) << "contactChat without a callback";
}

void SocialPlatformManager::contactPickerChoiceSelected(bool cancelled, const QString& tpaUri,
                                                        const QStringList& choices, const QString& customMessage) {
    const QSharedPointer<JsonWriter> request = Requests::make("contactPickerChoiceSelected");
    if (cancelled) request->addAttribute(QStringLiteral("cancelled"), true);
    request->addAttribute(QStringLiteral("tpaUri"), tpaUri);
    request->addAttribute(QStringLiteral("customMessage"), customMessage);
    if (!choices.isEmpty())
        if (const QSharedPointer<JsonWriter> array = request->addChild(QStringLiteral("choices"), JsonWriter::Array))
            for (const QString& choice : choices) array->addAttribute(QString(), choice);
    m_requests.send(request);
}

}  // namespace pav
