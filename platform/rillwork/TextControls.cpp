#include "platform/rillwork/TextControls.h"

#include "platform/rillwork/Label.h"
#include "platform/rillwork/SceneActivity.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/system/Clipboard.h"

namespace wm::rillwork {

QString SingleLineTextFilter::filter(QString const& typed) const {
    QString line;
    line.reserve(typed.size());
    for (QChar const c : typed)
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar::LineSeparator &&
            c != QChar::ParagraphSeparator)
            line += c;
    return line;
}

bool TextInputProperties::submits(bool multiline) const {
    switch (submitKey()) {
    case SubmitKey::None: return false;
    case SubmitKey::Default: return !multiline;
    default: return true;
    }
}

AbstractTextControl::AbstractTextControl(QObject* parent)
    : Control(parent),
      m_input(new TextInputProperties(this)),
      m_content(new TextContentProperties(this)),
      m_editor(new TextEditor(this)),
      m_style(new TextStyle(this)) {}

void AbstractTextControl::setText(QString const& text) {
    m_text = text;
    SceneActivity::touch();
    m_editor->setCursorPosition(text.size());
    emit textChanging(text);
    prv_commit();
}

void AbstractTextControl::type(QString const& text) {
    m_text = m_textFilter ? m_textFilter->filter(text) : text;
    SceneActivity::touch();
    m_editor->setCursorPosition(m_text.size());
    emit textChanging(m_text);
}

void AbstractTextControl::submit() {
    prv_commit();
    emit m_input->submitted(this);
}

int AbstractTextControl::cursor() const { return qBound(0, m_editor->cursorPosition(), int(m_text.size())); }

void AbstractTextControl::insert(QString const& typed) {
    int const at = cursor();
    QString const before = m_textFilter ? m_textFilter->filter(m_text.left(at) + typed) : m_text.left(at) + typed;
    type(before + m_text.mid(at));
    m_editor->setCursorPosition(int(before.size()));
}

void AbstractTextControl::erase() {
    int const at = cursor();
    if (at == 0) return;
    type(m_text.left(at - 1) + m_text.mid(at));
    m_editor->setCursorPosition(at - 1);
}

bool AbstractTextControl::pressEnter() {
    if (m_input->submits(qobject_cast<TextArea const*>(this) != nullptr)) {
        submit();
        return true;
    }
    insert(QStringLiteral("\n"));
    return false;
}

namespace {

QString prv_clipboardText() { return QString::fromUtf8(system::Clipboard().value(QStringLiteral("text/plain"))); }

}  // namespace

bool AbstractTextControl::canPaste() const { return !prv_clipboardText().isEmpty(); }

bool AbstractTextControl::paste() {
    QString const text = prv_clipboardText();
    if (text.isEmpty()) return false;
    insert(text);
    return true;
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
