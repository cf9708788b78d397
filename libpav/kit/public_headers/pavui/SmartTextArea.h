// A multi-line text area with a hard maximum length announced by a system toast, a red border
// while a validator rejects the text, and the text as an observable for computed values.
#ifndef PAVUI_SMARTTEXTAREA_H
#define PAVUI_SMARTTEXTAREA_H

#include "iface/ObservableValueImpl.h"
#include "pavui/FullFieldToast.h"
#include "platform/rillwork/Control.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QSharedPointer>

#include <functional>

namespace wm::rillwork {
class AbstractTextFilter;
class Color;
class ImageView;
class TextArea;
class TextInputProperties;
class TextStyle;
}  // namespace wm::rillwork

namespace pavui {

class SmartTextArea : public wm::rillwork::CustomControl {
    Q_OBJECT
    Q_PROPERTY(int max READ max WRITE setMax)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString hintText READ hintText WRITE setHintText)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition)
    Q_PROPERTY(bool focused READ isFocused NOTIFY focusedChanged)
public:
    // True when the text is invalid.
    using Validator = std::function<bool(const QString&)>;
    using TextObservable = iface::ObservableValueImpl<QString>;

    explicit SmartTextArea(QObject* parent = nullptr);
    // Adopts the area (reparented into the control).
    SmartTextArea(wm::rillwork::TextArea* area, QObject* parent);
    // A maximum below 1 means no limit.
    SmartTextArea(Validator validator, int max, QObject* parent,
                  int toastPosition = wm::system::SystemUiPosition::MiddleCenter);
    ~SmartTextArea() override;

    int max() const { return m_max; }
    void setMax(int max) { m_max = max; }
    // Records a read of the observable text.
    QString text() const;
    void setText(const QString& text) { setText(text, true); }
    // With the limit disarmed the text is kept whole and not announced as typing.
    void setText(const QString& text, bool armLimit);
    QString hintText() const;
    void setHintText(const QString& text);
    int cursorPosition() const;
    void setCursorPosition(int position);
    bool isFocused() const;

    wm::rillwork::TextArea* textArea() const { return m_textArea; }
    wm::rillwork::TextInputProperties* input() const;
    wm::rillwork::TextInputProperties* inputProperties() const { return input(); }
    wm::rillwork::TextStyle* textStyle() const;
    void setTextColor(const wm::rillwork::Color& color);
    void setTextFilter(wm::rillwork::AbstractTextFilter* filter);
    // These two place the text inside the control: they reach the inner area, not the control.
    void setHorizontalAlignment(int alignment);
    void setVerticalAlignment(int alignment);
    void setSubmitKey(int key);
    int submitKey() const;
    void setBackgroundVisible(bool visible);
    void setFocusHighlightEnabled(bool enabled);
    void setHeightLimits(float min, float max);
    void setPadding(float left, float right, float top, float bottom);
    void setToastPosition(int position) { m_toast->setPosition(position); }
    int toastPosition() const { return m_toast->position(); }
    void setValidator(Validator validator) { m_validator = std::move(validator); }
    bool isInvalid() const { return m_invalid; }
    void showRedBorder(bool show);
    bool isRedBorderShown() const;
    // Handles the current text as a committed change.
    void revalidate();
    QExplicitlySharedDataPointer<TextObservable> textObservable() const { return m_textObservable; }

public slots:
    void requestFocus();
    void loseFocus();

signals:
    void textChanged(QString text);
    void textChanging(QString text);
    void focusedChanged(bool focused);

private slots:
    void handleTextChanging(const QString& text);
    void handleTextChanged(const QString& text);
    void handleFocusedChanged(bool focused);

private:
    void prv_build(wm::rillwork::TextArea* adopted);
    void prv_validate(const QString& text);

    Validator m_validator;
    wm::rillwork::TextArea* m_textArea = nullptr;
    wm::rillwork::ImageView* m_redBorder = nullptr;
    int m_max = -1;
    bool m_invalid = false;
    FullFieldToast* m_toast = nullptr;
    QExplicitlySharedDataPointer<TextObservable> m_textObservable;
    bool m_limitArmed = true;
};

}  // namespace pavui

#endif
