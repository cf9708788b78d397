#include "pavui/LocaleManager.h"

#include "iface/ObservableTracker.h"
#include "pav/Log.h"
#include "platform/sysroot/sysroot.h"
#include "platform/system/LocaleHandler.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QCoreApplication>

namespace pavui {

LocaleManager::Handle LocaleManager::instance() {
    // Never released: the manager outlives every page, to the end of the process.
    static Handle* const st_holder = new Handle(new LocaleManager);
    return *st_holder;
}

void LocaleManager::trackLocale() { instance()->noteRead(); }

LocaleManager::LocaleManager()
    : m_localeHandler(new wm::system::LocaleHandler(1)),
      m_settings(new wm::PpsObject(QStringLiteral("/pps/system/settings"))),
      m_collator(QLocale()) {
    handleLocaleChanged();
    connect(m_localeHandler.data(), &wm::system::LocaleHandler::changed, this, &LocaleManager::handleLocaleChanged);
    connect(m_settings.data(), &wm::PpsObject::readyRead, this, &LocaleManager::handleTimeFormatChanged);
    if (!m_settings->open(wm::PpsOpenMode::Subscribe)) {
        PAV_LOG(2) << "Unable to open settings pps: " << m_settings->errorString();
    }
    subscribe(clock_get_domain());
}

LocaleManager::~LocaleManager() = default;

void LocaleManager::noteRead() { iface::ObservableTracker::noteRead(this); }

int LocaleManager::compareStrings(const QString& a, const QString& b) {
    wm::system::LocaleHandler system(2);
    return QCollator(system.locale()).compare(a, b);
}

int LocaleManager::compareStringsIgnoringCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive);
}

void LocaleManager::handleLocaleChanged() {
    QLocale::setDefault(m_localeHandler->locale());
    QCoreApplication::removeTranslator(&m_translator);
    const QString file = QStringLiteral("pav_%1").arg(QLocale().name());
    const QString directory = QString::fromStdString(zel::sysroot::path(zel::sysroot::translationFolder));
    // Without a file the texts fall back to their source language: they change all the same.
    if (m_translator.load(file, directory))
        QCoreApplication::installTranslator(&m_translator);
    else
        PAV_LOG(2) << "Unable to load locale file: \"" << file << "\"";
    notifyObservers();
}

void LocaleManager::handleTimeFormatChanged() {
    // Up to the first NUL.
    const QString text = QString::fromUtf8(m_settings->read().constData());
    const bool is24Hour = text.contains(QLatin1String("hourFormat:n:24"));
    if (is24Hour == m_24HourClock) return;
    m_24HourClock = is24Hour;
    notifyObservers();
}

void LocaleManager::event(nfx_event_t* event) {
    if (!event) {
        PAV_LOG(2) << "Received null event";
        return;
    }
    if (event->domain == clock_get_domain()) notifyObservers();
}

}  // namespace pavui
