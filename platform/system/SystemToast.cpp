#include "platform/system/SystemToast.h"

#include "platform/system/InvokeManager.h"

#include <QTimer>

namespace wm::system {

namespace {

QList<SystemUiBase*>& prv_shown() {
    static QList<SystemUiBase*> st_shown;
    return st_shown;
}

QStringList& prv_recent() {
    static QStringList st_recent;
    return st_recent;
}

template <class T>
QList<T*> prv_shownOf() {
    QList<T*> found;
    for (SystemUiBase* shown : prv_shown())
        if (auto* typed = qobject_cast<T*>(shown)) found.append(typed);
    return found;
}

}  // namespace

SystemUiBase::SystemUiBase(QObject* parent) : QObject(parent) { registerMetaTypes(); }

SystemUiBase::~SystemUiBase() { prv_shown().removeAll(this); }

void SystemUiBase::show() {
    if (m_shown) return;
    m_shown = true;
    prv_shown().append(this);
    if (auto* toast = qobject_cast<SystemToast*>(this)) {
        prv_recent().append(toast->body());
        while (prv_recent().size() > SystemToast::recentLimit) prv_recent().removeFirst();
    }
}

void SystemUiBase::cancel() {
    m_shown = false;
    prv_shown().removeAll(this);
}

void SystemUiBase::pro_finish(int result) {
    if (!m_shown) return;
    m_shown = false;
    prv_shown().removeAll(this);
    QTimer::singleShot(0, this, [this, result] { emit finished(SystemUiResult::Type(result)); });
}

QList<SystemUiBase*> SystemUiBase::pro_shown() { return prv_shown(); }

SystemToast::SystemToast(QObject* parent) : SystemUiBase(parent), m_button(new SystemUiButton(this)) {}

QList<SystemToast*> SystemToast::shownToasts() { return prv_shownOf<SystemToast>(); }

QStringList SystemToast::recentBodies() { return prv_recent(); }

SystemDialog::SystemDialog(QObject* parent)
    : SystemUiBase(parent), m_confirm(new SystemUiButton(this)), m_cancel(new SystemUiButton(this)) {}

QList<SystemDialog*> SystemDialog::shownDialogs() { return prv_shownOf<SystemDialog>(); }

}  // namespace wm::system
