// The process's language, region and clock settings as one observable: a text computed while
// tracking it is computed again after a language change, a 12/24-hour switch or a clock event.
#ifndef PAVUI_LOCALEMANAGER_H
#define PAVUI_LOCALEMANAGER_H

#include "iface/ObservableImpl.h"
#include "platform/wm/nfx.h"

#include <QtCore/QCollator>
#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QScopedPointer>
#include <QtCore/QTranslator>

namespace wm {
class PpsObject;
}
namespace wm::system {
class LocaleHandler;
}

namespace pavui {

class LocaleManager : public iface::ObservableImpl, public wm::AbstractNfxEventHandler {
    Q_OBJECT
public:
    using Handle = QExplicitlySharedDataPointer<LocaleManager>;

    // The one manager of the process, made on the first call and never released. UI thread only.
    static Handle instance();
    // Records a read of the manager in the current tracker.
    static void trackLocale();

    // Installs the current translation and follows the settings; instance() is the usual way.
    LocaleManager();
    ~LocaleManager() override;

    wm::system::LocaleHandler* localeHandler() const { return m_localeHandler.data(); }
    bool is24HourClock() const { return m_24HourClock; }
    void noteRead();

    // With the collator of the system's current locale.
    static int compareStrings(const QString& a, const QString& b);
    static int compareStringsIgnoringCase(const QString& a, const QString& b);

    // The platform's events; Qt's own keep their handler.
    void event(nfx_event_t* event) override;
    using iface::ObservableImpl::event;

public slots:
    void handleLocaleChanged();
    void handleTimeFormatChanged();

private:
    QScopedPointer<wm::system::LocaleHandler> m_localeHandler;
    QTranslator m_translator;
    bool m_24HourClock = false;
    QScopedPointer<wm::PpsObject> m_settings;
    QCollator m_collator;
};

}  // namespace pavui

#endif
