#include "platform/system/LocaleHandler.h"

#include <QList>

namespace wm::system {

namespace {

struct Registry {
    QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QList<LocaleHandler*> handlers;
};

Registry& prv_registry() {
    static Registry st_registry;
    return st_registry;
}

}  // namespace

LocaleHandler::LocaleHandler(int type, QObject* parent) : QObject(parent), m_type(type) {
    prv_registry().handlers.append(this);
}

LocaleHandler::~LocaleHandler() { prv_registry().handlers.removeAll(this); }

QLocale LocaleHandler::locale() const { return prv_registry().locale; }

void LocaleHandler::setSystemLocale(QLocale const& locale) {
    prv_registry().locale = locale;
    for (LocaleHandler* handler : QList<LocaleHandler*>(prv_registry().handlers)) emit handler->changed();
}

}  // namespace wm::system
