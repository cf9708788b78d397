// An invisible control that pages and QML documents use as a timer: single-shot unless told
// otherwise, one signal per expiry.
#ifndef PAVUI_TIMER_H
#define PAVUI_TIMER_H

#include "platform/rillwork/Control.h"

class QTimer;

namespace pavui {

class Timer : public wm::rillwork::CustomControl {
    Q_OBJECT
    Q_PROPERTY(int interval READ interval WRITE setInterval)
    Q_PROPERTY(bool singleShot READ isSingleShot WRITE setSingleShot)
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    int interval() const { return m_interval; }
    // Taken at the next start() or restart().
    void setInterval(int interval) { m_interval = interval; }
    bool isSingleShot() const;
    void setSingleShot(bool singleShot);
    bool isActive() const;

    // A running timer starts over.
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void restart();

signals:
    void timerCompleted();

private:
    QTimer* m_timer;
    int m_interval = 1000;
};

}  // namespace pavui

#endif
