#include "platform/multimedia/MediaPlayer.h"

#include <QTimer>

namespace wm::multimedia {

using S = MediaState;

// Allowed transitions, one line per operation.
int MediaPlayer::prepare() {
    if (m_source.isEmpty()) return pro_operate(QStringLiteral("prepare"), {}, S::Prepared);
    return pro_operate(QStringLiteral("prepare"), {S::Unprepared, S::Prepared, S::Stopped}, S::Prepared);
}
int MediaPlayer::play() {
    if (m_source.isEmpty()) return pro_operate(QStringLiteral("play"), {}, S::Started);
    return pro_operate(QStringLiteral("play"), {S::Unprepared, S::Prepared, S::Paused, S::Stopped, S::Started},
                       S::Started);
}
int MediaPlayer::pause() { return pro_operate(QStringLiteral("pause"), {S::Started, S::Paused}, S::Paused); }
int MediaPlayer::stop() {
    return pro_operate(QStringLiteral("stop"), {S::Prepared, S::Started, S::Paused, S::Stopped}, S::Stopped);
}
int MediaPlayer::reset() {
    m_position = 0;
    return pro_operate(QStringLiteral("reset"), {S::Unprepared, S::Prepared, S::Started, S::Paused, S::Stopped},
                       S::Unprepared);
}

int MediaPlayer::seekTime(unsigned int position) {
    m_position = position;
    QTimer::singleShot(0, this, [this, position] { emit positionChanged(position); });
    return MediaError::None;
}

void MediaPlayer::complete() {
    m_position = duration();
    emit positionChanged(m_position);
    emit playbackCompleted();
    pro_setState(S::Stopped);
}

int AudioRecorder::prepare() {
    if (m_output.isEmpty()) return pro_operate(QStringLiteral("prepare"), {}, S::Prepared);
    return pro_operate(QStringLiteral("prepare"), {S::Unprepared, S::Prepared}, S::Prepared);
}
int AudioRecorder::record() {
    if (m_output.isEmpty()) return pro_operate(QStringLiteral("record"), {}, S::Started);
    return pro_operate(QStringLiteral("record"), {S::Unprepared, S::Prepared, S::Paused, S::Started}, S::Started);
}
int AudioRecorder::pause() { return pro_operate(QStringLiteral("pause"), {S::Started, S::Paused}, S::Paused); }
int AudioRecorder::reset() {
    return pro_operate(QStringLiteral("reset"), {S::Unprepared, S::Prepared, S::Started, S::Paused, S::Stopped},
                       S::Unprepared);
}

}  // namespace wm::multimedia
