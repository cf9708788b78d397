// Presence of contacts for calls: their state, the icon the UI shows for it, the model of rows
// the platform keeps up to date, and the video-chat policy. All driven by test hooks.
#ifndef WM_RTCSERVICE_QAVAILABILITY_H
#define WM_RTCSERVICE_QAVAILABILITY_H

#include "platform/rillwork/ArrayDataModel.h"

#include <QMetaType>
#include <QObject>

namespace wm::rtcservice {

class QAvailability : public QObject {
    Q_OBJECT
public:
    struct ContactState {
        // 1: an id without "@" (a PIN), 0: with.
        int kind = 1;
        QString id;
        int state = 0;
        bool operator==(ContactState const& o) const { return kind == o.kind && id == o.id && state == o.state; }
    };
    // The state for an id (kind from its form).
    static ContactState contactState(QString const& id, int state = 0);
};

struct AvailabilityIconType {
    enum Type { VideoOnline = 0, VoiceOnline = 1, VideoOffline = 2, VoiceOffline = 3 };
};

class AvailabilityIconData {
public:
    // The icon scripted for the contact's id (setIcon), else hidden.
    static AvailabilityIconData fromContact(QAvailability::ContactState const& contact);

    bool isVisible() const { return m_visible; }
    bool visible() const { return m_visible; }
    int type() const { return m_type; }
    QString errorMessage() const { return m_error; }
    // Recorded (startedCalls()); false when the icon is hidden.
    bool startCall() const;

    // Test hooks.
    static void setIcon(QString const& id, bool visible, int type, QString const& errorMessage = QString());
    static QStringList startedCalls();
    static void reset();

private:
    QString m_id;
    bool m_visible = false;
    int m_type = AvailabilityIconType::VoiceOffline;
    QString m_error;
};

// Rows of ContactState the platform updates in place (replace() ⇒ itemUpdated).
class QAvailabilityDataModel : public wm::rillwork::ArrayDataModel {
    Q_OBJECT
public:
    explicit QAvailabilityDataModel(QObject* parent = nullptr) : ArrayDataModel(parent) {}
};

class QVChatStatus : public QObject {
    Q_OBJECT
public:
    enum VChatPolicy { VChatNotAllowed = 0, VChatAllowed = 1 };
    Q_ENUM(VChatPolicy)

    explicit QVChatStatus(QObject* parent = nullptr);
    ~QVChatStatus() override;
    int vchatPolicy() const;
    // Test hook: every status object reports the change.
    static void setVChatPolicy(int policy);

signals:
    void vchatPolicyChanged(QVChatStatus::VChatPolicy policy);
};

void registerMetaTypes();

}  // namespace wm::rtcservice

Q_DECLARE_METATYPE(wm::rtcservice::QAvailability::ContactState)

#endif
