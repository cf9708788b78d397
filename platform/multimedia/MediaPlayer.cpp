#include "platform/multimedia/MediaPlayer.h"

#include <QFile>
#include <QTimer>

namespace wm::multimedia {

using S = MediaState;

namespace {

// The speech bytes after each frame's header byte, by frame type (bits 3 to 6): narrow band AMR;
// -1 for types no frame has. No-data frames (15) carry none.
int const st_speechBytes[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, -1, -1, -1, -1, -1, -1, 0};

}  // namespace

int amrDurationMs(QByteArray const& data) {
    QByteArray const header(AudioRecorder::st_amrHeader);
    if (!data.startsWith(header)) return -1;
    int frames = 0;
    for (int at = header.size(); at < data.size(); ++frames) {
        int const speech = st_speechBytes[(static_cast<unsigned char>(data.at(at)) >> 3) & 0x0f];
        if (speech < 0 || at + 1 + speech > data.size()) break;
        at += 1 + speech;
    }
    return frames * int(AudioRecorder::st_frameMs);
}

MediaPlayer::MediaPlayer(QObject* parent) : MediaObject(parent), m_reports(new QTimer(this)) {
    m_reports->setInterval(st_reportMs);
    connect(m_reports, &QTimer::timeout, this, &MediaPlayer::prv_tick);
}

// Allowed transitions, one line per operation.
int MediaPlayer::prepare() {
    if (m_source.isEmpty()) return pro_operate(QStringLiteral("prepare"), {}, S::Prepared);
    int const code = pro_operate(QStringLiteral("prepare"), {S::Unprepared, S::Prepared, S::Stopped}, S::Prepared);
    if (code != MediaError::None || !m_source.isLocalFile()) return code;
    QFile file(m_source.toLocalFile());
    int const ms = file.open(QIODevice::ReadOnly) ? amrDurationMs(file.readAll()) : -1;
    if (ms >= 0) QTimer::singleShot(0, this, [this, ms] { reportDuration(unsigned(ms)); });
    return code;
}
int MediaPlayer::play() {
    if (m_source.isEmpty()) return pro_operate(QStringLiteral("play"), {}, S::Started);
    int const code = pro_operate(QStringLiteral("play"),
                                 {S::Unprepared, S::Prepared, S::Paused, S::Stopped, S::Started}, S::Started);
    if (code == MediaError::None) prv_startClock();
    return code;
}
int MediaPlayer::pause() {
    int const code = pro_operate(QStringLiteral("pause"), {S::Started, S::Paused}, S::Paused);
    if (code == MediaError::None) prv_stopClock();
    return code;
}
int MediaPlayer::stop() {
    int const code = pro_operate(QStringLiteral("stop"), {S::Prepared, S::Started, S::Paused, S::Stopped}, S::Stopped);
    if (code == MediaError::None) prv_stopClock();
    return code;
}
int MediaPlayer::reset() {
    prv_stopClock();
    m_position = 0;
    return pro_operate(QStringLiteral("reset"), {S::Unprepared, S::Prepared, S::Started, S::Paused, S::Stopped},
                       S::Unprepared);
}

int MediaPlayer::seekTime(unsigned int position) {
    m_position = position;
    if (m_stretch.isValid()) {
        m_startMs = position;
        m_stretch.restart();
    }
    QTimer::singleShot(0, this, [this, position] { emit positionChanged(position); });
    return MediaError::None;
}

void MediaPlayer::complete() {
    prv_stopClock();
    m_position = duration();
    emit positionChanged(m_position);
    emit playbackCompleted();
    pro_setState(S::Stopped);
}

void MediaPlayer::prv_startClock() {
    if (m_stretch.isValid()) return;
    m_startMs = m_position;
    m_stretch.start();
    m_reports->start();
}

void MediaPlayer::prv_stopClock() {
    if (!m_stretch.isValid()) return;
    m_position = m_startMs + unsigned(m_stretch.elapsed());
    if (duration() > 0 && m_position > duration()) m_position = duration();
    m_stretch.invalidate();
    m_reports->stop();
}

void MediaPlayer::prv_tick() {
    m_position = m_startMs + unsigned(m_stretch.elapsed());
    if (duration() > 0 && m_position >= duration()) {
        complete();
        return;
    }
    emit positionChanged(m_position);
}

AudioRecorder::AudioRecorder(QObject* parent) : MediaObject(parent), m_reports(new QTimer(this)) {
    m_reports->setInterval(st_reportMs);
    connect(m_reports, &QTimer::timeout, this, [this] { MediaObject::reportDuration(recorded()); });
}

unsigned AudioRecorder::recorded() const {
    return m_recordedMs + (m_stretch.isValid() ? unsigned(m_stretch.elapsed()) : 0u);
}

void AudioRecorder::reportDuration(unsigned ms) {
    m_recordedMs = ms;
    if (m_stretch.isValid()) m_stretch.restart();
    MediaObject::reportDuration(ms);
}

int AudioRecorder::prepare() {
    if (m_output.isEmpty()) return pro_operate(QStringLiteral("prepare"), {}, S::Prepared);
    int const code = pro_operate(QStringLiteral("prepare"), {S::Unprepared, S::Prepared}, S::Prepared);
    // A new recording.
    if (code == MediaError::None && !m_stretch.isValid()) m_recordedMs = m_writtenMs = 0;
    return code;
}
int AudioRecorder::record() {
    if (m_output.isEmpty()) return pro_operate(QStringLiteral("record"), {}, S::Started);
    int const code =
        pro_operate(QStringLiteral("record"), {S::Unprepared, S::Prepared, S::Paused, S::Started}, S::Started);
    if (code == MediaError::None) {
        prv_write();
        prv_startClock();
    }
    return code;
}
int AudioRecorder::pause() {
    int const code = pro_operate(QStringLiteral("pause"), {S::Started, S::Paused}, S::Paused);
    if (code == MediaError::None) prv_stopClock();
    return code;
}
int AudioRecorder::reset() {
    int const code = pro_operate(QStringLiteral("reset"),
                                 {S::Unprepared, S::Prepared, S::Started, S::Paused, S::Stopped}, S::Unprepared);
    if (code == MediaError::None) prv_stopClock();
    return code;
}

void AudioRecorder::prv_startClock() {
    if (m_stretch.isValid()) return;
    m_stretch.start();
    m_reports->start();
}

void AudioRecorder::prv_stopClock() {
    if (!m_stretch.isValid()) return;
    m_recordedMs = recorded();
    m_stretch.invalidate();
    m_reports->stop();
    MediaObject::reportDuration(m_recordedMs);
    prv_write();
}

void AudioRecorder::prv_write() {
    if (!m_output.isLocalFile()) return;
    QFile file(m_output.toLocalFile());
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) return;
    if (file.size() == 0) file.write(st_amrHeader);
    if (m_recordedMs <= m_writtenMs) return;
    unsigned const frames = (m_recordedMs - m_writtenMs) / st_frameMs;
    file.write(QByteArray(int(frames), st_noDataFrame));
    m_writtenMs += frames * st_frameMs;
}

}  // namespace wm::multimedia
