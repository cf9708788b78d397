// What the recorder and the player share [name ours]: the state, operations that answer at once
// and report the new state on the next turn, and the test hooks.
#ifndef WM_MULTIMEDIA_MEDIAOBJECT_H
#define WM_MULTIMEDIA_MEDIAOBJECT_H

#include "platform/multimedia/MediaTypes.h"

#include <QHash>
#include <QString>

namespace wm::multimedia {

class MediaObject : public QObject {
    Q_OBJECT
public:
    explicit MediaObject(QObject* parent = nullptr);
    ~MediaObject() override;

    MediaState::Type mediaState() const { return m_state; }
    MediaError::Type mediaError() const { return m_error; }
    unsigned duration() const { return m_duration; }
    unsigned position() const { return m_position; }

    // Test hooks. failNext: the next call of that operation ("prepare", "play", "record", …)
    // returns code and reports error(code, position) on the next turn, state unchanged.
    void failNext(QString const& operation, int code) { m_failures.insert(operation, code); }
    virtual void reportDuration(unsigned ms);
    // Every media object alive, oldest first (the app makes them in QML or code).
    template <class T>
    static QList<T*> instances() {
        QList<T*> found;
        for (MediaObject* object : pro_all())
            if (auto* typed = qobject_cast<T*>(object)) found.append(typed);
        return found;
    }

signals:
    void durationChanged(unsigned int duration);
    void error(wm::multimedia::MediaError::Type mediaError, unsigned int position);
    void mediaStateChanged(wm::multimedia::MediaState::Type mediaState);

protected:
    // Runs the operation: a scripted failure, a refused transition (from a state not in
    // `from`; InvalidState) or the move to `to`, reported next turn.
    int pro_operate(QString const& operation, QList<MediaState::Type> const& from, MediaState::Type to);
    void pro_setState(MediaState::Type state);
    static QList<MediaObject*> const& pro_all();

    unsigned m_position = 0;

private:
    MediaState::Type m_state = MediaState::Unprepared;
    // The state once the reports queued so far are delivered.
    MediaState::Type m_target = MediaState::Unprepared;
    MediaError::Type m_error = MediaError::None;
    unsigned m_duration = 0;
    QHash<QString, int> m_failures;
};

}  // namespace wm::multimedia

#endif
