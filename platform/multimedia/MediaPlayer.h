// Plays silence as time passes: a media player's state machine whose operations answer 0 at once
// and report on the next turn. Prepared with a local AMR file, it reports the file's duration; while
// it plays, it reports its position a few times a second and ends playback at the duration (known
// from the file or from reportDuration). complete() (a hook) ends playback at once.
#ifndef WM_MULTIMEDIA_MEDIAPLAYER_H
#define WM_MULTIMEDIA_MEDIAPLAYER_H

#include "platform/multimedia/MediaObject.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>

namespace wm::multimedia {

// How long the AMR data (header and frames) plays, in ms; -1 when it is not AMR.
int amrDurationMs(QByteArray const& data);

class MediaPlayer : public MediaObject {
    Q_OBJECT
    Q_PROPERTY(QUrl sourceUrl READ sourceUrl WRITE setSourceUrl)
    Q_PROPERTY(int repeatMode READ repeatMode WRITE setRepeatMode)
public:
    static constexpr int st_reportMs = 250;

    explicit MediaPlayer(QObject* parent = nullptr);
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
    void prv_startClock();
    // The running stretch joins the position.
    void prv_stopClock();
    void prv_tick();

    QUrl m_source;
    int m_videoOutput = 0;
    int m_repeat = 0;
    QTimer* m_reports;
    QElapsedTimer m_stretch;
    // The position when the running stretch began.
    unsigned m_startMs = 0;
};

// Records silence as time passes: while it records, it reports the duration recorded so far a
// few times a second (from what reportDuration last said, when a test says it), and each pause or
// stop writes the time heard since the last one into the local output file as AMR frames that
// carry no speech, after the file's header, so a note lasts as long as it was recorded.
class AudioRecorder : public MediaObject {
    Q_OBJECT
    Q_PROPERTY(QUrl outputUrl READ outputUrl WRITE setOutputUrl)
public:
    static constexpr char const* st_amrHeader = "#!AMR\n";
    // An AMR frame lasts 20 ms; a frame without speech is its one header byte.
    static constexpr unsigned st_frameMs = 20;
    static constexpr char st_noDataFrame = char(0x7c);
    static constexpr int st_reportMs = 250;

    explicit AudioRecorder(QObject* parent = nullptr);
    QUrl outputUrl() const { return m_output; }
    void setOutputUrl(QUrl const& output) { m_output = output; }
    // The duration recorded so far, the running stretch included.
    unsigned recorded() const;
    // Test hook: so much is recorded by now; a running recording goes on from there.
    void reportDuration(unsigned ms) override;

public slots:
    int prepare();
    int record();
    int pause();
    int reset();

private:
    void prv_startClock();
    // Ends the running stretch: its time joins what was recorded, reported, and its frames written.
    void prv_stopClock();
    // The header when the file is empty, then the frames of what was heard and not yet written.
    void prv_write();

    QUrl m_output;
    QTimer* m_reports;
    QElapsedTimer m_stretch;
    // Recorded before the running stretch, and written into the file so far.
    unsigned m_recordedMs = 0;
    unsigned m_writtenMs = 0;
};

}  // namespace wm::multimedia

#endif
