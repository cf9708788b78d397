#include "pavui/ActivityContext.h"

namespace pavui {

using wm::system::SystemToast;
using wm::system::SystemUiResult;

ActivityContext::~ActivityContext() {
    if (m_toast) {
        m_toast->cancel();
        delete m_toast.data();
    }
}

void ActivityContext::prv_discard(SystemToast* toast) {
    toast->cancel();
    toast->deleteLater();
}

void ActivityContext::prv_disconnectReceivers() {
    disconnect(this, &ActivityContext::finishToast, nullptr, nullptr);
    disconnect(this, &ActivityContext::onButtonSelected, nullptr, nullptr);
}

void ActivityContext::showSystemToast(const QString& text, const QUrl& icon,
                                      wm::system::SystemUiPosition::Type position, const QString& button,
                                      const ToastSlot& onResult, wm::system::SystemUiModality::Type modality) {
    if (SystemToast* replaced = m_toast) {
        m_toast.clear();
        // Its receivers get 4 as their one result; a late answer of the replaced toast reaches no one.
        replaced->disconnect(this);
        emit finishToast(SystemUiResult::Other);
        prv_discard(replaced);
    }
    // Whoever is still connected had its toast's result (this runs from a receiver's slot too).
    prv_disconnectReceivers();
    auto* toast = new SystemToast;
    m_toast = toast;
    toast->setPosition(position);
    toast->setBody(text);
    toast->setIcon(icon);
    toast->button()->setLabel(button);
    toast->setModality(modality);
    onResult.connect(this, &ActivityContext::finishToast);
    connect(toast, &SystemToast::finished, this, &ActivityContext::handleToastFinished);
    toast->show();
}

void ActivityContext::showSystemToast(const QString& text, const QUrl& icon,
                                      wm::system::SystemUiPosition::Type position, const QString& button) {
    showSystemToast(text, icon, position, button, {});
}

void ActivityContext::withdrawSystemToast(const QString& text) {
    SystemToast* withdrawn = m_toast;
    if (!withdrawn || withdrawn->body() != text) return;
    m_toast.clear();
    withdrawn->disconnect(this);
    emit finishToast(SystemUiResult::Other);
    prv_disconnectReceivers();
    prv_discard(withdrawn);
}

void ActivityContext::handleToastFinished(SystemUiResult::Type result) {
    // Taken first: a receiver may show the next toast from its slot.
    SystemToast* finished = m_toast;
    m_toast.clear();
    emit finishToast(result);
    if (!finished) return;
    // A toast shown from a receiver's slot keeps its own receiver.
    if (!m_toast) prv_disconnectReceivers();
    prv_discard(finished);
}

}  // namespace pavui
