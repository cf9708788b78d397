#include "pavui/FullFieldToast.h"

#include "pav/Log.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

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
    // At the last boundary of what a reader takes for a character (an emoji sequence whole).
    int at = text.at(max - 1).isHighSurrogate() ? max - 1 : max;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> const characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status)) {
        icu::UnicodeString const alias(false, reinterpret_cast<const char16_t*>(text.utf16()), text.size());
        characters->setText(alias);
        // (preceding() takes an offset inside a character back to its start first.)
        at = characters->isBoundary(max) ? max : std::max(characters->preceding(max + 1), 0);
    }
    text.truncate(at);
    return true;
}

void FullFieldToast::handleToastFinished(wm::system::SystemUiResult::Type result) {
    PAV_USER_EVENT("toastFinished");
    if (result == st_toastTimedOut) m_showing = false;
}

}  // namespace pavui
