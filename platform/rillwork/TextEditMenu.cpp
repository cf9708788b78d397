#include "platform/rillwork/TextEditMenu.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/SceneActivity.h"
#include "platform/rillwork/TextControls.h"

namespace wm::rillwork {

TextEditMenu::TextEditMenu() : m_paste(new ActionItem(this)) {
    m_paste->setObjectName(QStringLiteral("pasteAction"));
    m_paste->setTitle(QStringLiteral("Paste"));
    connect(m_paste, &AbstractActionItem::triggered, this, &TextEditMenu::prv_paste);
}

TextEditMenu* TextEditMenu::instance() {
    static TextEditMenu* const st_menu = new TextEditMenu;
    return st_menu;
}

bool TextEditMenu::open(AbstractTextControl* field) {
    close();
    if (!field || !field->canPaste()) return false;
    m_field = field;
    // It goes with its field's focus.
    connect(field, &Control::focusedChanged, this, [this](bool focused) {
        if (!focused) close();
    });
    SceneActivity::touch();
    return true;
}

void TextEditMenu::close() {
    if (!m_field) return;
    disconnect(m_field, nullptr, this, nullptr);
    m_field = nullptr;
    SceneActivity::touch();
}

AbstractTextControl* TextEditMenu::field() const { return m_field; }

QList<ActionItem*> TextEditMenu::actions() const {
    if (!m_field || !m_field->canPaste()) return {};
    return {m_paste};
}

void TextEditMenu::prv_paste() {
    QPointer<AbstractTextControl> const field = m_field;
    close();
    if (field) field->paste();
}

}  // namespace wm::rillwork
