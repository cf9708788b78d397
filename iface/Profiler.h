// Per-thread timing statistics of named scopes: a tree of nestings and a flat table by name.
#ifndef IFACE_PROFILER_H
#define IFACE_PROFILER_H

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class QDebug;

namespace iface {

class Profiler {
public:
    struct Node {
        explicit Node(const QString& n) : name(n) {}
        ~Node() { qDeleteAll(children); }
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        Node* child(const QString& childName);
        void addSample(double ms);

        QString name;
        long long invocations = 0;
        double total = 0;
        double worst = 0;
        double sumOfSquares = 0;
        int unterminated = 0;
        QHash<QString, Node*> children;
    };

    // Orders for sorting nodes, all descending.
    enum Order { ByMean = 0, ByInvocations = 1, ByWorst = 2, ByTotal = 3 };

    // Milliseconds on a monotonic clock.
    using Clock = std::function<double()>;

    // Times one named scope of the calling thread: nested under the current scope while it lives,
    // one sample for its node in the tree and in the flat table when it ends. A scope still open
    // when an enclosing one ends never ends: it counts as unterminated.
    class Scope {
    public:
        explicit Scope(const QString& name, Profiler& profiler = Profiler::instance());
        ~Scope() { end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // Ends the scope early; later calls do nothing.
        void end();

    private:
        Profiler& m_profiler;
        unsigned long long m_id;
    };

    Profiler();
    ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    static Profiler& instance();

    Node* root() const { return m_root; }
    Node* current() const { return m_current; }
    Node* globalNode(const QString& name);
    // The clock of this profiler's samples; an empty one restores the steady clock.
    void setClock(Clock clock);

    // What Scope does; the id names the scope to leave.
    unsigned long long enter(const QString& name);
    void leave(unsigned long long id);

    static void sortNodes(QList<Node*>& nodes, Order order);

    // The report on the UI debug output.
    void dump() const;
    void dump(QDebug& stream) const;

private:
    struct Frame {
        unsigned long long id;
        Node* node;
        Node* global;
        Node* previous;
        double start;
    };

    Node* m_root;
    Node* m_current;
    QHash<QString, Node*> m_global;
    Clock m_clock;
    QList<Frame> m_open;
    unsigned long long m_nextId = 1;
};

}  // namespace iface

#endif
