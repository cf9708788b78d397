// Animations. While a view shows the scene (the driver, the window: setTimed), play() runs an
// animation as the platform does: after its delay, its values go from where they start to their
// end over its duration along its easing curve, then ended(); a running one holds a pending token
// of the scene (SceneActivity), which a view waits on before it judges a picture. With no view, or
// with neither delay nor duration, play() sets the end values at once and ends on the next turn.
// An animation that can show nothing (no target, or values that change nothing, such as a fade
// given neither opacity) is refused loudly when played: a log line and a fault of the screen that
// holds it (detail/Refusals.h); it sets nothing and ends as any other.
#ifndef WM_RILLWORK_ANIMATIONS_H
#define WM_RILLWORK_ANIMATIONS_H

#include "platform/rillwork/SceneActivity.h"
#include "platform/rillwork/VisualNode.h"

#include <QPointer>
#include <QQmlListProperty>
#include <QString>
#include <QVector>

#include <functional>
#include <limits>
#include <memory>

class QAbstractAnimation;
class QVariantAnimation;

namespace wm::rillwork {

class AbstractAnimation : public UIObject {
    Q_OBJECT
    Q_PROPERTY(wm::rillwork::VisualNode* target READ target WRITE setTarget)
    Q_PROPERTY(int duration READ duration WRITE setDuration)
    Q_PROPERTY(int delay READ delay WRITE setDelay)
    Q_PROPERTY(bool playing READ isPlaying)
public:
    explicit AbstractAnimation(QObject* parent = nullptr);
    ~AbstractAnimation() override;
    VisualNode* target() const { return m_target; }
    void setTarget(VisualNode* target) { m_target = target; }
    // Milliseconds.
    RW_STORED(int, duration, setDuration, 0)
    RW_STORED(int, delay, setDelay, 0)

public:
    bool isPlaying() const { return m_playing; }
    // Whether animations take their time: on while a view shows the scene.
    static void setTimed(bool timed);
    static bool timed();

public slots:
    void play();
    // Stops before the end, the values where they got to: no ended().
    void stop();

signals:
    void started();
    void ended();

protected:
    // Sets the end values on the target (or, for a group, plays the children).
    virtual void pro_apply(VisualNode* target) = 0;
    // Why playing shows nothing (no target, values that change nothing); empty when it shows.
    virtual QString pro_refusal(VisualNode* target) const;
    // Whether playing takes time.
    virtual bool pro_takesTime() const { return duration() > 0 || delay() > 0; }
    // Runs the change over the duration, calling done at its end; by default the values move along
    // pro_values() (from, to, and where each step goes).
    virtual void pro_run(VisualNode* target, std::function<void()> done);
    struct Values {
        float from = 0;
        float to = 0;
        int easing = 0;
        std::function<void(VisualNode*, float)> set;
    };
    virtual Values pro_values(VisualNode* target) const = 0;
    // A run stopped before its end.
    virtual void pro_stopped() {}

private:
    void prv_end(int run);

    QPointer<VisualNode> m_target;
    bool m_playing = false;
    int m_run = 0;
    QPointer<QAbstractAnimation> m_waiting;
    QPointer<QVariantAnimation> m_running;
    std::unique_ptr<SceneActivity::Pending> m_pending;
};

class FadeTransition : public AbstractAnimation {
    Q_OBJECT
    Q_PROPERTY(float fromOpacity READ fromOpacity WRITE setFromOpacity)
    Q_PROPERTY(float toOpacity READ toOpacity WRITE setToOpacity)
public:
    explicit FadeTransition(QObject* parent = nullptr) : AbstractAnimation(parent) {}
    // Not a number: from (to) the opacity the target has.
    RW_STORED(float, fromOpacity, setFromOpacity, std::numeric_limits<float>::quiet_NaN())
    RW_STORED(float, toOpacity, setToOpacity, std::numeric_limits<float>::quiet_NaN())

protected:
    void pro_apply(VisualNode* target) override;
    QString pro_refusal(VisualNode* target) const override;
    Values pro_values(VisualNode* target) const override;
};

class TranslateTransition : public AbstractAnimation {
    Q_OBJECT
    Q_PROPERTY(float toX READ toX WRITE setToX)
    Q_PROPERTY(int easingCurve READ easingCurve WRITE setEasingCurve)
public:
    explicit TranslateTransition(QObject* parent = nullptr) : AbstractAnimation(parent) {}
    // Not a number: where the target stands.
    RW_STORED(float, toX, setToX, std::numeric_limits<float>::quiet_NaN())
    // A QEasingCurve::Type; linear for any other number.
    RW_STORED(int, easingCurve, setEasingCurve, 0)

protected:
    void pro_apply(VisualNode* target) override;
    QString pro_refusal(VisualNode* target) const override;
    Values pro_values(VisualNode* target) const override;
};

class ParallelAnimation : public AbstractAnimation {
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<wm::rillwork::AbstractAnimation> animations READ animationList)
    Q_CLASSINFO("DefaultProperty", "animations")
public:
    explicit ParallelAnimation(QObject* parent = nullptr) : AbstractAnimation(parent) {}
    // Reparents.
    void add(AbstractAnimation* animation);
    int count() const { return m_children.size(); }
    AbstractAnimation* at(int i) const { return i >= 0 && i < m_children.size() ? m_children[i] : nullptr; }

protected:
    void pro_apply(VisualNode* target) override;
    QString pro_refusal(VisualNode* target) const override;
    bool pro_takesTime() const override;
    // After its delay, plays its children and ends when they all did.
    void pro_run(VisualNode* target, std::function<void()> done) override;
    Values pro_values(VisualNode*) const override { return {}; }
    void pro_stopped() override;

private:
    QQmlListProperty<AbstractAnimation> animationList();
    QVector<QPointer<AbstractAnimation>> m_children;
    // What hears the children's ends for the current run.
    QPointer<QObject> m_run;
};

}  // namespace wm::rillwork

#endif
