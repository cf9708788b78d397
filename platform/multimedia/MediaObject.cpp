#include "platform/multimedia/MediaObject.h"

#include <QTimer>

namespace wm::multimedia {

namespace {

QList<MediaObject*>& prv_all() {
    static QList<MediaObject*> st_all;
    return st_all;
}

}  // namespace

MediaObject::MediaObject(QObject* parent) : QObject(parent) {
    static bool const st_registered = [] {
        qRegisterMetaType<MediaState::Type>();
        qRegisterMetaType<MediaError::Type>();
        return true;
    }();
    Q_UNUSED(st_registered);
    prv_all().append(this);
}

MediaObject::~MediaObject() { prv_all().removeAll(this); }

QList<MediaObject*> const& MediaObject::pro_all() { return prv_all(); }

int MediaObject::pro_operate(QString const& operation, QList<MediaState::Type> const& from, MediaState::Type to) {
    auto failure = m_failures.find(operation);
    int code = MediaError::None;
    if (failure != m_failures.end()) {
        code = failure.value();
        m_failures.erase(failure);
    } else if (!from.contains(m_target)) {
        code = MediaError::InvalidState;
    }
    if (code != MediaError::None) {
        unsigned position = m_position;
        QTimer::singleShot(0, this, [this, code, position] {
            m_error = MediaError::Type(code);
            emit error(m_error, position);
        });
        return code;
    }
    m_target = to;
    QTimer::singleShot(0, this, [this, to] { pro_setState(to); });
    return MediaError::None;
}

void MediaObject::pro_setState(MediaState::Type state) {
    m_target = state;
    if (state == m_state) return;
    m_state = state;
    emit mediaStateChanged(state);
}

void MediaObject::reportDuration(unsigned ms) {
    m_duration = ms;
    emit durationChanged(ms);
}

}  // namespace wm::multimedia
