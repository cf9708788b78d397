// The UI's local options of this device, kept in the settings store of "ORV"/"PAV" and observable:
// whatever read an option is evaluated again after any option is written. The store holds every
// option of the table from the first construction on. Reference-counted like every observable
// (hold it in a shared handle). UI thread only.
#ifndef PAV_OPTIONSMANAGER_H
#define PAV_OPTIONSMANAGER_H

#include "iface/ObservableImpl.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSettings>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace pav {

class OptionsManager : public iface::ObservableImpl {
    Q_OBJECT
public:
    static constexpr const char* contactTabLayout = "contactTabLayout";
    static constexpr const char* showSecurityQuestionOnInvites = "showSecurityQuestionOnInvites";
    static constexpr const char* showBubbleHeaderAvatar = "showBubbleHeaderAvatar";
    static constexpr const char* autoAddContactOnNfcTap = "autoAddContactOnNfcTap";
    static constexpr const char* setupAndRestoreComplete = "setupAndRestoreComplete";
    static constexpr const char* musicUpdate = "musicUpdate";
    static constexpr const char* autoRecordVoiceNotes = "autoRecordVoiceNotes";
    static constexpr const char* createdChannel = "createdChannel";

    // The options and their first values, in the order they are stored.
    static QList<QPair<QString, QVariant>> defaults();

    // Opens the store and stores each default the store lacks.
    OptionsManager();

    // A tracked read of the value held; invalid (and logged by key) when the store holds none.
    QVariant value(const QString& key);
    // The same after reloading the store, so that another process's writes are seen.
    QVariant syncedValue(const QString& key);
    QVariant readValue(const QString& key, bool sync);
    // Stores the value under any key and notifies, also when the value did not change.
    void setValue(const QString& key, const QVariant& value);
    // Stores the value only when the key has none; no notification.
    void setDefault(const QString& key, const QVariant& value);

private:
    QSettings m_settings;
};

}  // namespace pav

#endif
