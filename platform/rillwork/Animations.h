// Animations: play() sets the end values at once and emits ended() on the next turn.
#ifndef WM_RILLWORK_ANIMATIONS_H
#define WM_RILLWORK_ANIMATIONS_H

#include "platform/rillwork/VisualNode.h"

#include <QPointer>
#include <QQmlListProperty>
#include <QVector>

namespace wm::rillwork {

class AbstractAnimation : public UIObject {
    Q_OBJECT
    Q_PROPERTY(wm::rillwork::VisualNode* target READ target WRITE setTarget)
    Q_PROPERTY(int duration READ duration WRITE setDuration)
    Q_PROPERTY(int delay READ delay WRITE setDelay)
    Q_PROPERTY(bool playing READ isPlaying)
public:
    explicit AbstractAnimation(QObject* parent = nullptr) : UIObject(parent) {}
    VisualNode* target() const { return m_target; }
    void setTarget(VisualNode* target) { m_target = target; }
    RW_STORED(int, duration, setDuration, 0)
    RW_STORED(int, delay, setDelay, 0)

public:
    bool isPlaying() const { return m_playing; }

public slots:
    void play();
    // Stops before the end: no ended().
    void stop();

signals:
    void started();
    void ended();

protected:
    // Sets the end values on the target (or, for a group, plays the children).
    virtual void pro_apply(VisualNode* target) = 0;
    VisualNode* pro_effectiveTarget() const;

private:
    QPointer<VisualNode> m_target;
    bool m_playing = false;
    int m_run = 0;
};

class FadeTransition : public AbstractAnimation {
    Q_OBJECT
    Q_PROPERTY(float fromOpacity READ fromOpacity WRITE setFromOpacity)
    Q_PROPERTY(float toOpacity READ toOpacity WRITE setToOpacity)
public:
    explicit FadeTransition(QObject* parent = nullptr) : AbstractAnimation(parent) {}
    RW_STORED(float, fromOpacity, setFromOpacity, 1.0f)
    RW_STORED(float, toOpacity, setToOpacity, 1.0f)

protected:
    void pro_apply(VisualNode* target) override;
};

class TranslateTransition : public AbstractAnimation {
    Q_OBJECT
    Q_PROPERTY(float toX READ toX WRITE setToX)
    Q_PROPERTY(int easingCurve READ easingCurve WRITE setEasingCurve)
public:
    explicit TranslateTransition(QObject* parent = nullptr) : AbstractAnimation(parent) {}
    RW_STORED(float, toX, setToX, 0.0f)
    RW_STORED(int, easingCurve, setEasingCurve, 0)

protected:
    void pro_apply(VisualNode* target) override;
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

private:
    QQmlListProperty<AbstractAnimation> animationList();
    QVector<QPointer<AbstractAnimation>> m_children;
};

}  // namespace wm::rillwork

#endif
