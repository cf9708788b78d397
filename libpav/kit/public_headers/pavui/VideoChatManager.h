// The application's link to the phone's video chat service: whether video chat may be offered
// (the application configuration can switch it off, the device policy can forbid it), the setting
// for video calls over the mobile network, the availability of single contacts and the start of a
// call. The settings are read and written on the service's control object; the observables change
// only through its replies. UI thread only.
#ifndef PAVUI_VIDEOCHATMANAGER_H
#define PAVUI_VIDEOCHATMANAGER_H

#include "iface/WeakReferenceCache.h"
#include "iface/WritableObservableValue.h"
#include "platform/rtcservice/QAvailability.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace pav {
class Contact;
}
namespace wm {
class PpsObject;
}
namespace wm::system {
class InvokeReply;
}

namespace pavui {

class ActivityContext;

class VideoChatManager : public QObject {
    Q_OBJECT
public:
    enum Setting { Pending = 0, Enabled = 1, Disabled = 2, Unavailable = 3 };

    using Availability = iface::WritableObservableValue<QVariant>;

    explicit VideoChatManager(QObject* parent = nullptr);
    ~VideoChatManager() override;

    iface::WritableObservableValue<bool>::Handle videoChatEnabled() const { return m_videoChatAllowed; }
    iface::WritableObservableValue<Setting>::Handle mobileCallsSetting() const { return m_mobileCalls; }
    iface::WritableObservableValue<bool>::Handle videoEnabled() const { return m_videoEnabled; }
    iface::WritableObservableValue<bool>::Handle dndOff() const { return m_dndOff; }

    // The contact's wm::rtcservice::QAvailability::ContactState, kept up to date while held; an
    // invalid constant for an empty id.
    Availability::Handle availability(const QString& id);

    // The rows the platform keeps up to date, one per held identifier.
    wm::rtcservice::QAvailabilityDataModel* availabilityModel() const { return m_availabilityModel.data(); }

    // Starts a call when the platform allows it for the contact, else shows its error as a toast.
    void startCall(const QSharedPointer<ActivityContext>& context, const pav::Contact& contact, bool startCall,
                   int availabilityType, const QString& errorMessage);

    void setMobileCallsEnabled(bool enabled);
    void setVideoEnabled(bool enabled);
    void setDndEnabled(bool enabled);
    void getMobileCallsEnabled();
    void getVideoEnabled();
    void isDndEnabled();

    // video: 1 on, 0 off, other values leave it out. Nothing for an empty dest.
    void invokeVideoChat(const QString& dest, int video, const QString& name, const QString& smallImage,
                         const QString& largeImage, const QString& originalImage);
    // The invocation text; values are percent-encoded so that none can add a field.
    static QString invocationText(const QString& dest, int video, const QString& name, const QString& smallImage,
                                  const QString& largeImage, const QString& originalImage);

public slots:
    void handleInvokeReplyFinished();
    void onItemUpdated(QVariantList indexPath);
    void handleVideoChatSettingsPpsReadyRead();
    void handleFeatureServicePpsReadyRead();
    void handleVideoChatPolicyStateChanged(wm::rtcservice::QVChatStatus::VChatPolicy vchatPolicy);
    void onItemAdded(QVariantList indexPath);
    void onItemRemoved(QVariantList indexPath);

private:
    QExplicitlySharedDataPointer<Availability> prv_createAvailability(const QString& id);
    void prv_releaseAvailability(const QString& id);
    void prv_send(const QString& request, const QVariant& value = QVariant());
    void prv_openControl();

    iface::WeakReferenceCache<QString, Availability> m_availabilityCache;
    QSharedPointer<wm::rtcservice::QAvailabilityDataModel> m_availabilityModel;
    QSharedPointer<wm::rtcservice::QVChatStatus> m_videoChatStatus;
    QSharedPointer<wm::system::InvokeReply> m_invokeReply;
    iface::WritableObservableValue<bool>::Handle m_dndOff;
    iface::WritableObservableValue<Setting>::Handle m_mobileCalls;
    iface::WritableObservableValue<bool>::Handle m_videoEnabled;
    iface::WritableObservableValue<bool>::Handle m_videoChatAllowed;
    QSharedPointer<wm::PpsObject> m_settingsControl;
    QSharedPointer<wm::PpsObject> m_configuration;
    bool m_featureDisabled = false;
    bool m_featureSignalsConnected = false;
};

}  // namespace pavui

#endif
