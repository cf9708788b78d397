// Per-thread timing statistics of named scopes: a tree of nestings and a flat table by name.
#ifndef IFACE_PROFILER_H
#define IFACE_PROFILER_H

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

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

    Profiler();
    ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    static Profiler& instance();

    Node* root() const { return m_root; }
    Node* current() const { return m_current; }
    Node* globalNode(const QString& name);

    static void sortNodes(QList<Node*>& nodes, Order order);

    // The report on the UI debug output.
    void dump() const;
    void dump(QDebug& stream) const;

private:
    Node* m_root;
    Node* m_current;
    QHash<QString, Node*> m_global;
};

}  // namespace iface

#endif
