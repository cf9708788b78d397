#include "pavui/VideoChatManager.h"

#include "pav/Contact.h"
#include "pav/Log.h"
#include "pavui/ActivityContext.h"
#include "platform/system/InvokeManager.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

using wm::rtcservice::QAvailability;

const char* const st_controlPath = "/pps/services/videochat/settings/control";
const char* const st_configurationPath = "/pps/system/appconfig/sys.pav";

// Each set request and the query that follows it.
struct SettingRequests {
    const char* set;
    const char* query;
};
const SettingRequests st_mobileCalls{"setMobileCallsEnabled", "getMobileCallsEnabled"};
const SettingRequests st_video{"setVideoEnabled", "getVideoEnabled"};
const SettingRequests st_dnd{"setDndEnabled", "isDndEnabled"};

struct MobileCallsResult {
    int result;
    VideoChatManager::Setting setting;
};
const MobileCallsResult st_mobileCallsResults[] = {
    {1, VideoChatManager::Enabled},
    {0, VideoChatManager::Disabled},
    {-1, VideoChatManager::Unavailable},
};

const char* const st_replyLogs[] = {
    "VideoChatManager::handleInvokeReplyFinished->SUCCESS",
    "VideoChatManager::handleInvokeReplyFinished->ErrorNoTarget",
    "VideoChatManager::handleInvokeReplyFinished->ErrorBadRequest",
    "VideoChatManager::handleInvokeReplyFinished->ErrorInternal",
    "VideoChatManager::handleInvokeReplyFinished->TargetNotOwned",
};

QAvailability::ContactState prv_state(const QVariant& value) { return value.value<QAvailability::ContactState>(); }

}  // namespace

VideoChatManager::VideoChatManager(QObject* parent)
    : QObject(parent),
      m_availabilityCache([this](const QString& id) { return prv_createAvailability(id); }),
      m_availabilityModel(new wm::rtcservice::QAvailabilityDataModel),
      m_videoChatStatus(new wm::rtcservice::QVChatStatus),
      m_dndOff(iface::WritableObservableValue<bool>::create(false)),
      m_mobileCalls(iface::WritableObservableValue<Setting>::create(Pending)),
      m_videoEnabled(iface::WritableObservableValue<bool>::create(true)),
      m_videoChatAllowed(iface::WritableObservableValue<bool>::create(true)),
      m_configuration(new wm::PpsObject(QString::fromLatin1(st_configurationPath))) {
    wm::rtcservice::registerMetaTypes();
    m_availabilityCache.setReleaseCallback([this](const QString& id) { prv_releaseAvailability(id); });
    connect(m_configuration.data(), &wm::PpsObject::readyRead, this,
            &VideoChatManager::handleFeatureServicePpsReadyRead);
    if (!m_configuration->open(wm::PpsOpenMode::Subscribe)) {
        PAV_LOG(pav::LogFilter::Warning) << "Unable to open features pps: " << m_configuration->errorString();
    }
}

VideoChatManager::~VideoChatManager() {
    // Holders may outlive the manager: their rows go with the model.
    m_availabilityCache.setReleaseCallback({});
}

VideoChatManager::Availability::Handle VideoChatManager::availability(const QString& id) {
    if (id.isEmpty()) return Availability::create(QVariant());
    return Availability::Handle(m_availabilityCache.get(id).data());
}

QExplicitlySharedDataPointer<VideoChatManager::Availability> VideoChatManager::prv_createAvailability(
    const QString& id) {
    m_availabilityModel->append(QVariant::fromValue(QAvailability::contactState(id, 0)));
    const QVariant row = m_availabilityModel->value(m_availabilityModel->size() - 1);
    return QExplicitlySharedDataPointer<Availability>(new Availability(row));
}

void VideoChatManager::prv_releaseAvailability(const QString& id) {
    for (int i = 0; i < m_availabilityModel->size(); ++i) {
        if (prv_state(m_availabilityModel->value(i)).id == id) {
            m_availabilityModel->removeAt(i);
            return;
        }
    }
}

void VideoChatManager::onItemUpdated(QVariantList indexPath) {
    if (indexPath.size() != 1) return;
    const QVariant row = m_availabilityModel->data(indexPath);
    if (!row.isValid()) return;
    const QAvailability::ContactState state = prv_state(row);
    Availability* entry = m_availabilityCache.find(state.id);
    if (!entry) return;
    const QAvailability::ContactState current = prv_state(entry->get());
    if (current.kind == state.kind && current.id == state.id && current.state != state.state) entry->set(row);
}

void VideoChatManager::onItemAdded(QVariantList) {}

void VideoChatManager::onItemRemoved(QVariantList) {}

void VideoChatManager::handleFeatureServicePpsReadyRead() {
    PAV_USER_EVENT("featureServicePpsReadeRead");
    const QVariantMap attributes = wm::PpsObject::decode(m_configuration->read());
    m_featureDisabled = attributes.value(QStringLiteral("disable_videochat"), false).toBool();
    m_videoChatAllowed->set(!m_featureDisabled);
    if (m_featureDisabled) return;
    PAV_LOG(pav::LogFilter::Info) << "VideoChatManager::handleFeatureServicePpsReadyRead:: SERVICE ENABLED";
    handleVideoChatPolicyStateChanged(wm::rtcservice::QVChatStatus::VChatPolicy(m_videoChatStatus->vchatPolicy()));
    if (!m_featureSignalsConnected) {
        m_featureSignalsConnected = true;
        connect(m_videoChatStatus.data(), &wm::rtcservice::QVChatStatus::vchatPolicyChanged, this,
                &VideoChatManager::handleVideoChatPolicyStateChanged);
        connect(m_availabilityModel.data(), &wm::rillwork::DataModel::itemAdded, this, &VideoChatManager::onItemAdded);
        connect(m_availabilityModel.data(), &wm::rillwork::DataModel::itemUpdated, this,
                &VideoChatManager::onItemUpdated);
        connect(m_availabilityModel.data(), &wm::rillwork::DataModel::itemRemoved, this,
                &VideoChatManager::onItemRemoved);
    }
    prv_openControl();
}

void VideoChatManager::prv_openControl() {
    m_settingsControl.reset(new wm::PpsObject(QString::fromLatin1(st_controlPath), this));
    connect(m_settingsControl.data(), &wm::PpsObject::readyRead, this,
            &VideoChatManager::handleVideoChatSettingsPpsReadyRead);
    if (!m_settingsControl->open(wm::PpsOpenMode::PublishAndSubscribe)) {
        PAV_LOG(pav::LogFilter::Warning) << "Unable to open videochat settings pps: "
                                         << m_settingsControl->errorString();
        return;
    }
    isDndEnabled();
    getMobileCallsEnabled();
    getVideoEnabled();
}

void VideoChatManager::handleVideoChatPolicyStateChanged(wm::rtcservice::QVChatStatus::VChatPolicy vchatPolicy) {
    if (m_featureDisabled) {
        PAV_LOG(pav::LogFilter::Info)
            << "it policy changed but video chat feature is disabled in /pps/system/appconfig/sys.pav";
        return;
    }
    m_videoChatAllowed->set(vchatPolicy == wm::rtcservice::QVChatStatus::VChatAllowed);
}

void VideoChatManager::handleVideoChatSettingsPpsReadyRead() {
    const QVariantMap attributes = wm::PpsObject::decode(m_settingsControl->read());
    const QString msg = attributes.value(QStringLiteral("msg")).toString();
    const QVariant result = attributes.value(QStringLiteral("dat")).toMap().value(QStringLiteral("result"));
    if (msg == QLatin1String(st_dnd.query)) {
        m_dndOff->set(!result.toBool());
    } else if (msg == QLatin1String(st_mobileCalls.query)) {
        bool isNumber = false;
        const int value = result.toInt(&isNumber);
        for (const MobileCallsResult& row : st_mobileCallsResults)
            if (isNumber && row.result == value) m_mobileCalls->set(row.setting);
    } else if (msg == QLatin1String(st_video.query)) {
        m_videoEnabled->set(result.toBool());
    } else {
        PAV_LOG(pav::LogFilter::Warning) << "Unknown msg: " << msg;
    }
}

void VideoChatManager::prv_send(const QString& request, const QVariant& value) {
    if (!m_settingsControl || !m_settingsControl->isOpen()) return;
    QVariantMap message{{QStringLiteral("msg"), request}, {QStringLiteral("id"), QStringLiteral("id")}};
    if (value.isValid()) message.insert(QStringLiteral("dat"), QVariantMap{{QStringLiteral("value"), value}});
    m_settingsControl->write(wm::PpsObject::encode(message));
}

void VideoChatManager::setMobileCallsEnabled(bool enabled) {
    prv_send(QLatin1String(st_mobileCalls.set), enabled);
    getMobileCallsEnabled();
}

void VideoChatManager::setVideoEnabled(bool enabled) {
    prv_send(QLatin1String(st_video.set), enabled);
    getVideoEnabled();
}

void VideoChatManager::setDndEnabled(bool enabled) {
    prv_send(QLatin1String(st_dnd.set), enabled);
    isDndEnabled();
}

void VideoChatManager::getMobileCallsEnabled() { prv_send(QLatin1String(st_mobileCalls.query)); }

void VideoChatManager::getVideoEnabled() { prv_send(QLatin1String(st_video.query)); }

void VideoChatManager::isDndEnabled() { prv_send(QLatin1String(st_dnd.query)); }

void VideoChatManager::startCall(const QSharedPointer<ActivityContext>& context, const pav::Contact& contact,
                                 bool startCall, int availabilityType, const QString& errorMessage) {
    if (startCall) {
        const bool voiceOnly = availabilityType == wm::rtcservice::AvailabilityIconType::VoiceOnline ||
                               availabilityType == wm::rtcservice::AvailabilityIconType::VoiceOffline;
        invokeVideoChat(contact.pin(), voiceOnly ? 0 : 1, contact.name(), QString(), QString(), QString());
    } else if (!errorMessage.isEmpty() && context) {
        context->showSystemToast(errorMessage);
    }
}

QString VideoChatManager::invocationText(const QString& dest, int video, const QString& name, const QString& smallImage,
                                         const QString& largeImage, const QString& originalImage) {
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    QString text = QStringLiteral("dest=") + encoded(dest);
    if (video == 1) text += QStringLiteral("&video=1");
    if (video == 0) text += QStringLiteral("&video=0");
    const std::pair<const char*, const QString*> optional[] = {{"&name=", &name},
                                                               {"&smallImage=", &smallImage},
                                                               {"&largeImage=", &largeImage},
                                                               {"&originalImage=", &originalImage}};
    for (const auto& field : optional)
        if (!field.second->isEmpty()) text += QLatin1String(field.first) + encoded(*field.second);
    return text;
}

void VideoChatManager::invokeVideoChat(const QString& dest, int video, const QString& name, const QString& smallImage,
                                       const QString& largeImage, const QString& originalImage) {
    if (dest.isEmpty()) return;
    wm::system::InvokeRequest request;
    request.setTarget(QStringLiteral("sys.service.videochat"));
    request.setAction(QStringLiteral("wm.action.OPEN"));
    request.setPerimeter(2);
    request.setData(invocationText(dest, video, name, smallImage, largeImage, originalImage).toUtf8());
    wm::system::InvokeManager invokeManager;
    wm::system::InvokeReply* reply = invokeManager.invoke(request);
    if (!reply) return;
    reply->setParent(nullptr);
    m_invokeReply.reset(reply);
    connect(reply, &wm::system::InvokeReply::finished, this, &VideoChatManager::handleInvokeReplyFinished);
}

void VideoChatManager::handleInvokeReplyFinished() {
    if (!m_invokeReply) return;
    disconnect(m_invokeReply.data(), &wm::system::InvokeReply::finished, this,
               &VideoChatManager::handleInvokeReplyFinished);
    const int error = m_invokeReply->error();
    if (error >= 0 && error < int(sizeof st_replyLogs / sizeof *st_replyLogs)) {
        PAV_LOG(pav::LogFilter::Info) << st_replyLogs[error];
    }
}

}  // namespace pavui
