// Value controls: date-time picker, activity and progress indicators, slider, scroll view, and the
// divider that parts what comes before it from what follows.
#ifndef WM_RILLWORK_VALUECONTROLS_H
#define WM_RILLWORK_VALUECONTROLS_H

#include "platform/rillwork/Control.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QPointer>

namespace wm::rillwork {

// A tap opens it on its wheels, one of each part of its value, as a phone's picker of dates and
// times does; a wheel turned changes the value (valueChanged), another tap on its line closes it.
class DateTimePicker : public Control {
    Q_OBJECT
    Q_PROPERTY(QDateTime value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    // The parts of the value a wheel turns [ours].
    enum Part { Year, Month, Day, Hour, Minute };
    static constexpr int partCount = 5;

    explicit DateTimePicker(QObject* parent = nullptr) : Control(parent) {}
    RW_NOTIFIED(QDateTime, value, setValue, QDateTime(), valueChanged)
    RW_STORED(QString, title, setTitle, QString())
    // Its wheels show [ours].
    RW_STORED(bool, isExpanded, setExpanded, false)

public:
    // Turns the wheel of the part by that many steps (back for negative): the value changes as
    // the wheel shows it; an unset value starts from now.
    void turn(int part, int steps) {
        setValue(turned(value().isValid() ? value() : QDateTime::currentDateTime(), part, steps));
    }
    // The value with the part's wheel turned so: each wheel goes round within its part, the day
    // kept within its month.
    static QDateTime turned(QDateTime const& from, int part, int steps);

signals:
    void valueChanged(QDateTime value);
};

class ActivityIndicator : public Control {
    Q_OBJECT
    Q_PROPERTY(bool running READ isRunning)
public:
    explicit ActivityIndicator(QObject* parent = nullptr) : Control(parent) {}
    bool isRunning() const { return m_running; }

public slots:
    void start() { m_running = true; }
    void stop() { m_running = false; }

private:
    bool m_running = false;
};

class Divider : public Control {
    Q_OBJECT
public:
    explicit Divider(QObject* parent = nullptr) : Control(parent) {}
};

class ProgressIndicator : public Control {
    Q_OBJECT
    Q_PROPERTY(float value READ value WRITE setValue)
    Q_PROPERTY(float fromValue READ fromValue WRITE setFromValue)
    Q_PROPERTY(float toValue READ toValue WRITE setToValue)
public:
    explicit ProgressIndicator(QObject* parent = nullptr) : Control(parent) {}
    RW_STORED(float, value, setValue, 0.0f)
    RW_STORED(float, fromValue, setFromValue, 0.0f)
    RW_STORED(float, toValue, setToValue, 1.0f)
};

class Slider : public Control {
    Q_OBJECT
    Q_PROPERTY(float value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(float fromValue READ fromValue WRITE setFromValue)
    Q_PROPERTY(float toValue READ toValue WRITE setToValue)
public:
    explicit Slider(QObject* parent = nullptr) : Control(parent) {}
    RW_NOTIFIED(float, value, setValue, 0.0f, valueChanged)
    RW_STORED(float, fromValue, setFromValue, 0.0f)
    RW_STORED(float, toValue, setToValue, 1.0f)

signals:
    void valueChanged(float value);
};

class ScrollView : public Control {
    Q_OBJECT
    Q_PROPERTY(wm::rillwork::Control* content READ content WRITE setContent)
    Q_CLASSINFO("DefaultProperty", "content")
public:
    explicit ScrollView(QObject* parent = nullptr) : Control(parent) {}
    Control* content() const { return m_content; }
    // Reparents; the replaced content is deleted when the view owned it.
    void setContent(Control* content);
    // Where the viewport's top left is within the content, as a swipe leaves it (kept within the
    // content when drawn).
    void scrollToPoint(float x, float y);
    QPointF scrollPosition() const { return m_position; }

    // Each scroll view holding the node brings it into view when next laid out, as a phone keeps
    // the field taking the focus or being typed, or a drop-down just opened, in sight.
    static void bringIntoView(QObject const* node);
    // The views asked to, innermost first, each with what it is to bring into view; the asks are
    // taken.
    static QList<QPair<QPointer<ScrollView>, QPointer<QObject const>>> takeBroughtIntoView();

private:
    QPointer<Control> m_content;
    QPointF m_position;
};

}  // namespace wm::rillwork

#endif
