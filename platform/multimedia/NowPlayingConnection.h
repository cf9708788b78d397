// The system's now-playing control. acquire() answers 0 and reports acquired() on the next
// turn; a refusal, the media keys and a revocation by the platform come from test hooks.
#ifndef WM_MULTIMEDIA_NOWPLAYINGCONNECTION_H
#define WM_MULTIMEDIA_NOWPLAYINGCONNECTION_H

#include <QObject>
#include <QUrl>
#include <QVariantMap>

namespace wm::multimedia {

class NowPlayingConnection : public QObject {
    Q_OBJECT
public:
    explicit NowPlayingConnection(QObject* parent = nullptr) : QObject(parent) {}

    int acquire();
    // The app lets go; no signal.
    void revoke() { m_acquired = false; }
    bool isAcquired() const { return m_acquired; }
    void setPreemptible(bool preemptible) { m_preemptible = preemptible; }
    bool isPreemptible() const { return m_preemptible; }
    void setOverlayStyle(int style) { m_overlayStyle = style; }
    int overlayStyle() const { return m_overlayStyle; }
    void setNextEnabled(bool enabled) { m_next = enabled; }
    void setPreviousEnabled(bool enabled) { m_previous = enabled; }
    bool isNextEnabled() const { return m_next; }
    bool isPreviousEnabled() const { return m_previous; }
    void setIconUrl(QUrl const& url) { m_icon = url; }
    QUrl iconUrl() const { return m_icon; }
    void setMediaState(int state) { m_mediaState = state; }
    int mediaState() const { return m_mediaState; }
    void setMetaData(QVariantMap const& metaData) { m_metaData = metaData; }
    QVariantMap metaData() const { return m_metaData; }

    // Test hooks: a media key ("pause" or "play"); another app takes the control; the next
    // acquire() answers the code (not 0) and reports nothing.
    void mediaKey(QString const& key);
    void revokeByPlatform();
    void failNextAcquire(int code) { m_acquireFailure = code; }

signals:
    void acquired();
    void pause();
    void play();
    void revoked();

private:
    bool m_acquired = false;
    bool m_preemptible = false;
    int m_overlayStyle = 0;
    bool m_next = false;
    bool m_previous = false;
    QUrl m_icon;
    int m_mediaState = 0;
    QVariantMap m_metaData;
    int m_acquireFailure = 0;
};

}  // namespace wm::multimedia

#endif
