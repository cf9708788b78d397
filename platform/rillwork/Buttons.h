// Buttons and toggles; click() is the test hook that stands for a tap.
#ifndef WM_RILLWORK_BUTTONS_H
#define WM_RILLWORK_BUTTONS_H

#include "platform/rillwork/Control.h"

#include <QUrl>

namespace wm::rillwork {

// How a button stands among others [ours]: the action a screen is for, or a plain one beside it
// (a dialog's Cancel).
struct ControlAppearance {
    enum Type { Default = 0, Primary = 1, Plain = 2 };
};

class Button : public Control {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QUrl imageSource READ imageSource WRITE setImageSource)
    Q_PROPERTY(int appearance READ appearance WRITE setAppearance)
public:
    explicit Button(QObject* parent = nullptr) : Control(parent) {}
    RW_STORED(QString, text, setText, QString())
    RW_STORED(QUrl, imageSource, setImageSource, QUrl())
    RW_STORED(int, appearance, setAppearance, ControlAppearance::Default)

public:
    // Test hook; a disabled button ignores it.
    void click() {
        if (isEnabled()) emit clicked();
    }

signals:
    void clicked();
};

class ImageButton : public Control {
    Q_OBJECT
    Q_PROPERTY(QUrl defaultImageSource READ defaultImageSource WRITE setDefaultImageSource)
    Q_PROPERTY(QUrl pressedImageSource READ pressedImageSource WRITE setPressedImageSource)
    Q_PROPERTY(QUrl disabledImageSource READ disabledImageSource WRITE setDisabledImageSource)
public:
    explicit ImageButton(QObject* parent = nullptr) : Control(parent) {}
    RW_STORED(QUrl, defaultImageSource, setDefaultImageSource, QUrl())
    RW_STORED(QUrl, pressedImageSource, setPressedImageSource, QUrl())
    RW_STORED(QUrl, disabledImageSource, setDisabledImageSource, QUrl())

public:
    void click() {
        if (isEnabled()) emit clicked();
    }
    // A finger held on it: it shows its pressed image until the finger lifts.
    bool isPressed() const { return m_pressed; }
    void setPressed(bool pressed) {
        if (m_pressed == pressed) return;
        m_pressed = pressed;
        SceneActivity::touch();
    }

signals:
    void clicked();

private:
    bool m_pressed = false;
};

// The checked state shared by the toggles; click() flips it.
class AbstractToggleButton : public Control {
    Q_OBJECT
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked NOTIFY checkedChanged)
public:
    explicit AbstractToggleButton(QObject* parent = nullptr) : Control(parent) {}
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) {
        if (m_checked == checked) return;
        m_checked = checked;
        emit checkedChanged(checked);
    }
    void click() {
        if (isEnabled()) setChecked(!m_checked);
    }

signals:
    void checkedChanged(bool checked);

private:
    bool m_checked = false;
};

class ToggleButton : public AbstractToggleButton {
    Q_OBJECT
public:
    explicit ToggleButton(QObject* parent = nullptr) : AbstractToggleButton(parent) {}
};

class CheckBox : public AbstractToggleButton {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit CheckBox(QObject* parent = nullptr) : AbstractToggleButton(parent) {}
    RW_STORED(QString, text, setText, QString())
};

class ImageToggleButton : public AbstractToggleButton {
    Q_OBJECT
    Q_PROPERTY(QUrl imageSourceDefault READ imageSourceDefault WRITE setImageSourceDefault)
    Q_PROPERTY(QUrl imageSourceChecked READ imageSourceChecked WRITE setImageSourceChecked)
public:
    explicit ImageToggleButton(QObject* parent = nullptr) : AbstractToggleButton(parent) {}
    RW_STORED(QUrl, imageSourceDefault, setImageSourceDefault, QUrl())
    RW_STORED(QUrl, imageSourceChecked, setImageSourceChecked, QUrl())
};

}  // namespace wm::rillwork

#endif
