// A single-line field from the document "SmartTextField.qml" with a hard maximum length announced
// by a system toast, a border that shows the validator's verdict and the text as an observable.
// Without the document the control is empty and its operations do nothing.
#ifndef PAVUI_SMARTTEXTFIELD_H
#define PAVUI_SMARTTEXTFIELD_H

#include "iface/ObservableValueImpl.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QPointer>

#include <functional>

namespace pavui {

class FullFieldToast;

class SmartTextField : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    // True when the text is invalid.
    using Validator = std::function<bool(const QString&)>;

    SmartTextField(Validator validator, int max, QObject* parent = nullptr,
                   int toastPosition = wm::system::SystemUiPosition::MiddleCenter, bool liveValidation = false);
    ~SmartTextField() override;

    wm::rillwork::TextField* textField() const { return m_textField; }
    QString text() const;
    // Records a read of the observable text.
    QString observedText() const;
    void setInputMode(int mode);
    void setTextFormat(int format);
    wm::rillwork::TextInputProperties* input() const;
    void setText(const QString& text);
    void loseFocus();
    void requestFocus();
    QString hintText() const;
    void setHintText(const QString& text);
    void setBackgroundVisible(bool visible);
    bool isFocused() const;
    void setEnabled(bool enabled);
    bool isInvalid() const { return m_invalid; }
    int remaining() const { return m_remaining; }

signals:
    void textChanged(QString text);
    void textChanging(QString text);
    void focusedChanged(bool focused);

private slots:
    void handleTextChanging(const QString& text);
    void handleTextChanged(const QString& text);
    void handleFocusedChanged(bool focused);

private:
    void prv_validate(const QString& text);
    void prv_showBorder(bool red);

    Validator m_validator;
    QPointer<wm::rillwork::TextField> m_textField;
    int m_max;
    int m_remaining;
    FullFieldToast* m_toast;
    bool m_invalid = false;
    bool m_liveValidation;
    QExplicitlySharedDataPointer<iface::ObservableValueImpl<QString>> m_textObservable;
};

}  // namespace pavui

#endif
