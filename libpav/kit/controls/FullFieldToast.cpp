#include "pavui/FullFieldToast.h"

#include "pav/Log.h"

namespace pavui {

namespace {
// The toast ended by timing out.
const int st_toastTimedOut = 4;
}  // namespace

void FullFieldToast::show(const QString& body) {
    if (m_showing) return;
    m_toast.reset(new wm::system::SystemToast);
    m_toast->setPosition(m_position);
    m_toast->setBody(body);
    connect(m_toast.data(), &wm::system::SystemUiBase::finished, this, &FullFieldToast::handleToastFinished);
    m_showing = true;
    m_toast->show();
}

bool FullFieldToast::cut(QString& text, int max) {
    if (max < 1 || text.size() <= max) return false;
    text.truncate(text.at(max - 1).isHighSurrogate() ? max - 1 : max);
    return true;
}

void FullFieldToast::handleToastFinished(wm::system::SystemUiResult::Type result) {
    PAV_USER_EVENT("toastFinished");
    if (result == st_toastTimedOut) m_showing = false;
}

}  // namespace pavui
