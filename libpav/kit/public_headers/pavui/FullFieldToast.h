// The "field is full" system toast of the limited text controls: one at a time, shown again only
// after the last one timed out.
#ifndef PAVUI_FULLFIELDTOAST_H
#define PAVUI_FULLFIELDTOAST_H

#include "platform/system/SystemToast.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace pavui {

class FullFieldToast : public QObject {
    Q_OBJECT
public:
    explicit FullFieldToast(QObject* parent = nullptr) : QObject(parent) {}
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }
    bool isShowing() const { return m_showing; }
    // Nothing while one is up.
    void show(const QString& body);
    // Cuts the text to the maximum, at whole characters as a reader takes them (never half an
    // emoji sequence); true when it was longer.
    static bool cut(QString& text, int max);

private slots:
    void handleToastFinished(wm::system::SystemUiResult::Type result);

private:
    int m_position = wm::system::SystemUiPosition::MiddleCenter;
    bool m_showing = false;
    QSharedPointer<wm::system::SystemToast> m_toast;
};

}  // namespace pavui

#endif
