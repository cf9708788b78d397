// A stand-in's base class: hooks the application overrides, called or not.
class Handler : public QObject {
    Q_OBJECT
public:
    virtual ~Handler() = default;
    virtual void tapped() {}
    virtual void pressed(int timesTheFingerWentDownOnTheControlBeforeItWasLifted, bool heldStillLongerThanATapTakes,
                         int andMore) {}
    Q_INVOKABLE virtual void shown() {}
    virtual bool held() const { return false; }
    virtual void spare() {}
    virtual void dragged(int by) {}
};

// Calls nothing itself: a call must name the hook's class.
class Other {
public:
    virtual void pressed(int times, bool held, int more) = 0;
};
