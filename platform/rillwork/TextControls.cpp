#include "platform/rillwork/TextControls.h"

#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

namespace wm::rillwork {

AbstractTextControl::AbstractTextControl(QObject* parent)
    : Control(parent),
      m_input(new TextInputProperties(this)),
      m_content(new TextContentProperties(this)),
      m_editor(new TextEditor(this)),
      m_style(new TextStyle(this)) {}

void AbstractTextControl::setText(QString const& text) {
    m_text = text;
    m_editor->setCursorPosition(text.size());
    emit textChanging(text);
    prv_commit();
}

void AbstractTextControl::type(QString const& text) {
    m_text = text;
    m_editor->setCursorPosition(text.size());
    emit textChanging(text);
}

void AbstractTextControl::submit() {
    prv_commit();
    emit m_input->submitted(this);
}

void AbstractTextControl::pro_focusChanged(bool focused) {
    if (!focused) prv_commit();
}

void AbstractTextControl::prv_commit() {
    if (m_committed == m_text) return;
    m_committed = m_text;
    emit textChanged(m_text);
}

}  // namespace wm::rillwork
