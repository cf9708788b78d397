#include "platform/system/SystemToast.h"

#include "platform/system/InvokeManager.h"

#include <QTimer>

namespace wm::system {

namespace {

QList<SystemUiBase*>& prv_shown() {
    static QList<SystemUiBase*> st_shown;
    return st_shown;
}

void (*st_dialogObserver)() = nullptr;

void prv_tellDialog(SystemUiBase const* ui) {
    if (st_dialogObserver && qobject_cast<SystemDialog const*>(ui)) st_dialogObserver();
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

void SystemUiBase::setDialogObserver(void (*observer)()) { st_dialogObserver = observer; }

void SystemUiBase::show() {
    if (m_shown) return;
    m_shown = true;
    prv_shown().append(this);
    if (auto* toast = qobject_cast<SystemToast*>(this)) toast->prv_showing();
    prv_tellDialog(this);
}

void SystemUiBase::cancel() {
    m_shown = false;
    prv_shown().removeAll(this);
    if (auto* toast = qobject_cast<SystemToast*>(this)) toast->prv_ending();
    prv_tellDialog(this);
}

void SystemUiBase::pro_finish(int result) {
    if (!m_shown) return;
    m_shown = false;
    prv_shown().removeAll(this);
    if (auto* toast = qobject_cast<SystemToast*>(this)) toast->prv_ending();
    prv_tellDialog(this);
    QTimer::singleShot(0, this, [this, result] { emit finished(SystemUiResult::Type(result)); });
}

QList<SystemUiBase*> SystemUiBase::pro_shown() { return prv_shown(); }

SystemToast::SystemToast(QObject* parent)
    : SystemUiBase(parent), m_button(new SystemUiButton(this)), m_timeout(new QTimer(this)) {
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] { pro_finish(SystemUiResult::Other); });
}

void SystemToast::prv_showing() {
    prv_recent().append(m_body);
    while (prv_recent().size() > recentLimit) prv_recent().removeFirst();
    m_shown.start();
    m_shownBefore = 0;
    m_timeout->start(timeout());
}

void SystemToast::prv_ending() {
    m_timeout->stop();
    m_shown.invalidate();
}

qint64 SystemToast::shownFor() const { return m_shown.isValid() ? m_shown.elapsed() + m_shownBefore : 0; }

void SystemToast::setShownFor(qint64 ms) {
    if (!m_shown.isValid()) return;
    m_shown.restart();
    m_shownBefore = ms;
    m_timeout->stop();
}

QList<SystemToast*> SystemToast::shownToasts() { return prv_shownOf<SystemToast>(); }

QStringList SystemToast::recentBodies() { return prv_recent(); }

SystemDialog::SystemDialog(QObject* parent)
    : SystemUiBase(parent), m_confirm(new SystemUiButton(this)), m_cancel(new SystemUiButton(this)) {}

QList<SystemDialog*> SystemDialog::shownDialogs() { return prv_shownOf<SystemDialog>(); }

}  // namespace wm::system
