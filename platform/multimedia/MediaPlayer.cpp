#include "platform/multimedia/MediaPlayer.h"

#include <QFile>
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
    int const code =
        pro_operate(QStringLiteral("record"), {S::Unprepared, S::Prepared, S::Paused, S::Started}, S::Started);
    if (code == MediaError::None) prv_write(false);
    return code;
}
int AudioRecorder::pause() {
    bool const recording = mediaState() == S::Started;
    int const code = pro_operate(QStringLiteral("pause"), {S::Started, S::Paused}, S::Paused);
    if (code == MediaError::None && recording) prv_write(true);
    return code;
}
int AudioRecorder::reset() {
    bool const recording = mediaState() == S::Started;
    int const code = pro_operate(QStringLiteral("reset"),
                                 {S::Unprepared, S::Prepared, S::Started, S::Paused, S::Stopped}, S::Unprepared);
    if (code == MediaError::None && recording) prv_write(true);
    return code;
}

void AudioRecorder::prv_write(bool heard) {
    if (!m_output.isLocalFile()) return;
    QFile file(m_output.toLocalFile());
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) return;
    if (file.size() == 0) file.write(st_amrHeader);
    // One second of AMR-NB frames that carry no speech.
    if (heard) file.write(QByteArray(50, char(0x7c)));
}

}  // namespace wm::multimedia
