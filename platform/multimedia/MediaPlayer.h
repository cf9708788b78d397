// Plays nothing: a media player's state machine. Operations answer 0 at once and report on the
// next turn; complete() (a hook) ends playback.
#ifndef WM_MULTIMEDIA_MEDIAPLAYER_H
#define WM_MULTIMEDIA_MEDIAPLAYER_H

#include "platform/multimedia/MediaObject.h"

#include <QUrl>

namespace wm::multimedia {

class MediaPlayer : public MediaObject {
    Q_OBJECT
    Q_PROPERTY(QUrl sourceUrl READ sourceUrl WRITE setSourceUrl)
    Q_PROPERTY(int repeatMode READ repeatMode WRITE setRepeatMode)
public:
    explicit MediaPlayer(QObject* parent = nullptr) : MediaObject(parent) {}
    QUrl sourceUrl() const { return m_source; }
    void setSourceUrl(QUrl const& source) { m_source = source; }
    void setVideoOutput(int output) { m_videoOutput = output; }
    int videoOutput() const { return m_videoOutput; }
    int repeatMode() const { return m_repeat; }
    void setRepeatMode(int mode) { m_repeat = mode; }

public slots:
    int prepare();
    int play();
    int pause();
    int stop();
    int reset();
    int seekTime(unsigned int position);

public:
    // Test hook: the track played to its end.
    void complete();

signals:
    void playbackCompleted();
    void positionChanged(unsigned int position);

private:
    QUrl m_source;
    int m_videoOutput = 0;
    int m_repeat = 0;
};

// Records into a local output file as an AMR file that holds silence: its header once recording
// starts, one second of frames each time it pauses or stops, so a note has bytes to send.
class AudioRecorder : public MediaObject {
    Q_OBJECT
    Q_PROPERTY(QUrl outputUrl READ outputUrl WRITE setOutputUrl)
public:
    static constexpr char const* st_amrHeader = "#!AMR\n";

    explicit AudioRecorder(QObject* parent = nullptr) : MediaObject(parent) {}
    QUrl outputUrl() const { return m_output; }
    void setOutputUrl(QUrl const& output) { m_output = output; }

public slots:
    int prepare();
    int record();
    int pause();
    int reset();

private:
    // The header when the file is empty, then a second of frames when heard.
    void prv_write(bool heard);

    QUrl m_output;
};

}  // namespace wm::multimedia

#endif
