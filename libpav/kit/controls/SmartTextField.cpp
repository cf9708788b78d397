#include "pavui/SmartTextField.h"

#include "iface/ObservableTracker.h"
#include "pav/Log.h"
#include "pavui/FullFieldToast.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/TextControls.h"

namespace pavui {

using wm::rillwork::TextField;

SmartTextField::SmartTextField(Validator validator, int max, QObject* parent, int toastPosition, bool liveValidation)
    : CustomControl(parent),
      m_validator(std::move(validator)),
      m_max(max),
      m_remaining(max),
      m_toast(new FullFieldToast(this)),
      m_liveValidation(liveValidation),
      m_textObservable(new iface::ObservableValueImpl<QString>) {
    m_toast->setPosition(toastPosition);
    auto* root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///SmartTextField.qml"));
    if (!root) {
        PAV_LOG(pav::LogFilter::Warning) << "SmartTextField: no document";
        return;
    }
    setRoot(root);
    m_textField = root->findChild<TextField*>(QStringLiteral("smartTextField"));
    if (!m_textField) return;
    connect(m_textField, &TextField::textChanged, this, &SmartTextField::handleTextChanged);
    connect(m_textField, &TextField::textChanging, this, &SmartTextField::handleTextChanging);
    connect(m_textField, &TextField::focusedChanged, this, &SmartTextField::handleFocusedChanged);
}

SmartTextField::~SmartTextField() = default;

QString SmartTextField::text() const { return m_textField ? m_textField->text() : QString(); }

QString SmartTextField::observedText() const {
    iface::ObservableTracker::noteRead(m_textObservable.data());
    return m_textObservable->get();
}

void SmartTextField::setInputMode(int mode) {
    if (m_textField) m_textField->setInputMode(mode);
}
void SmartTextField::setTextFormat(int format) {
    if (m_textField) m_textField->setTextFormat(format);
}
wm::rillwork::TextInputProperties* SmartTextField::input() const {
    return m_textField ? m_textField->input() : nullptr;
}
void SmartTextField::setText(const QString& text) {
    if (m_textField) m_textField->setText(text);
}
void SmartTextField::loseFocus() {
    if (m_textField) m_textField->loseFocus();
}
void SmartTextField::requestFocus() {
    if (m_textField) m_textField->requestFocus();
}
QString SmartTextField::hintText() const { return m_textField ? m_textField->hintText() : QString(); }
void SmartTextField::setHintText(const QString& text) {
    if (m_textField) m_textField->setHintText(text);
}
void SmartTextField::setBackgroundVisible(bool visible) {
    if (m_textField) m_textField->setBackgroundVisible(visible);
}
bool SmartTextField::isFocused() const { return m_textField && m_textField->isFocused(); }
void SmartTextField::setEnabled(bool enabled) {
    if (m_textField) m_textField->setEnabled(enabled);
}

void SmartTextField::handleTextChanging(const QString& typed) {
    QString text = typed;
    if (FullFieldToast::cut(text, m_max)) {
        m_toast->show(tr("This field is full (%1 characters)").arg(m_max));
        m_textField->setText(text);
    }
    if (m_liveValidation) {
        m_remaining = m_max - text.size();
        prv_validate(text);
    }
    emit textChanging(text);
}

void SmartTextField::handleTextChanged(const QString& text) {
    if (!m_textField->isFocused()) prv_validate(text);
    m_textObservable->set(text);
    emit textChanged(text);
}

void SmartTextField::handleFocusedChanged(bool focused) {
    PAV_USER_EVENT("focusedChanged");
    if (m_liveValidation)
        prv_showBorder(m_invalid);
    else if (focused)
        prv_showBorder(false);
    emit focusedChanged(focused);
}

void SmartTextField::prv_validate(const QString& text) {
    m_invalid = m_validator ? m_validator(text) : false;
    prv_showBorder(m_invalid);
}

void SmartTextField::prv_showBorder(bool red) {
    root()->setProperty("showRedBorder", red);
    if (m_liveValidation) {
        root()->setProperty("showGreenBorder", !red);
        m_textField->setBackgroundVisible(false);
    } else {
        m_textField->setBackgroundVisible(!red);
    }
}

}  // namespace pavui
