#include "pav/OptionsManager.h"

#include "iface/ObservableTracker.h"
#include "pav/Log.h"

namespace pav {

QList<QPair<QString, QVariant>> OptionsManager::defaults() {
    return {
        {contactTabLayout, QStringLiteral("grid")},
        {showSecurityQuestionOnInvites, false},
        {showBubbleHeaderAvatar, true},
        {autoAddContactOnNfcTap, true},
        {setupAndRestoreComplete, false},
        {musicUpdate, true},
        {autoRecordVoiceNotes, false},
        {createdChannel, false},
    };
}

OptionsManager::OptionsManager() : m_settings(QStringLiteral("ORV"), QStringLiteral("PAV")) {
    for (const QPair<QString, QVariant>& option : defaults()) setDefault(option.first, option.second);
}

QVariant OptionsManager::value(const QString& key) { return readValue(key, false); }

QVariant OptionsManager::syncedValue(const QString& key) { return readValue(key, true); }

QVariant OptionsManager::readValue(const QString& key, bool sync) {
    iface::ObservableTracker::noteRead(this);
    if (sync) m_settings.sync();
    const QVariant result = m_settings.value(key);
    // The key only: values may be private.
    if (!result.isValid()) {
        PAV_LOG(2).quote() << "Unknown key: " << key;
    }
    return result;
}

void OptionsManager::setValue(const QString& key, const QVariant& value) {
    m_settings.setValue(key, value);
    notifyObservers();
}

void OptionsManager::setDefault(const QString& key, const QVariant& value) {
    if (!m_settings.contains(key)) m_settings.setValue(key, value);
}

}  // namespace pav
