#include "iface/Profiler.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace iface {

namespace {

double near(double x) { return std::floor(x + 0.5); }

double steadyMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double mean(const Profiler::Node* n) { return n->total / n->invocations; }

void writeNode(QDebug& out, const Profiler::Node* node, int depth) {
    for (int i = 0; i < depth; ++i) out << "  ";
    out << node->name.toLatin1().constData() << ":";
    if (node->invocations != 0) {
        out << " ";
        if (node->invocations < 3) {
            out << near(mean(node)) << "ms";
        } else {
            const double n = static_cast<double>(node->invocations);
            const double deviation = std::sqrt((n * node->sumOfSquares - node->total * node->total) / (n * (n - 1)));
            out << "(" << near(mean(node)) << " +/- " << near(deviation) << ")ms";
        }
        double childTotal = 0;
        for (const Profiler::Node* c : node->children) childTotal += c->total;
        out << ", invocations = " << node->invocations << ", worst = " << near(node->worst)
            << "ms, total = " << node->total << ", self = " << near(node->total - childTotal);
    }
    if (node->unterminated != 0) out << " Some profiler samples did not terminate and were not recorded!";
    QList<Profiler::Node*> children = node->children.values();
    Profiler::sortNodes(children, Profiler::ByTotal);
    for (const Profiler::Node* c : children) {
        out << "\n";
        writeNode(out, c, depth + 1);
    }
}

}  // namespace

Profiler::Node* Profiler::Node::child(const QString& childName) {
    Node*& c = children[childName];
    if (!c) c = new Node(childName);
    return c;
}

void Profiler::Node::addSample(double ms) {
    ++invocations;
    total += ms;
    sumOfSquares += ms * ms;
    worst = std::max(worst, ms);
}

Profiler::Profiler() : m_root(new Node(QStringLiteral("root"))), m_current(m_root), m_clock(steadyMilliseconds) {}

Profiler::~Profiler() {
    qDeleteAll(m_global);
    delete m_root;
}

Profiler& Profiler::instance() {
    thread_local std::unique_ptr<Profiler> t_profiler;
    if (!t_profiler) t_profiler.reset(new Profiler);
    return *t_profiler;
}

Profiler::Node* Profiler::globalNode(const QString& name) {
    Node*& n = m_global[name];
    if (!n) n = new Node(name);
    return n;
}

void Profiler::setClock(Clock clock) { m_clock = clock ? std::move(clock) : Clock(steadyMilliseconds); }

unsigned long long Profiler::enter(const QString& name) {
    Frame const frame{m_nextId++, m_current->child(name), globalNode(name), m_current, m_clock()};
    m_open.append(frame);
    m_current = frame.node;
    return frame.id;
}

void Profiler::leave(unsigned long long id) {
    int at = m_open.size() - 1;
    while (at >= 0 && m_open[at].id != id) --at;
    if (at < 0) return;  // ended already, or dropped as unterminated
    // Scopes opened inside this one and still open never end.
    while (m_open.size() > at + 1) {
        Frame const inner = m_open.takeLast();
        ++inner.node->unterminated;
        ++inner.global->unterminated;
    }
    Frame const frame = m_open.takeLast();
    double const elapsed = m_clock() - frame.start;
    frame.node->addSample(elapsed);
    frame.global->addSample(elapsed);
    m_current = frame.previous;
}

Profiler::Scope::Scope(const QString& name, Profiler& profiler) : m_profiler(profiler), m_id(profiler.enter(name)) {}

void Profiler::Scope::end() {
    if (m_id == 0) return;
    m_profiler.leave(m_id);
    m_id = 0;
}

void Profiler::sortNodes(QList<Node*>& nodes, Order order) {
    auto key = [order](const Node* n) -> double {
        switch (order) {
        case ByMean: return mean(n);
        case ByInvocations: return static_cast<double>(n->invocations);
        case ByWorst: return n->worst;
        case ByTotal: break;
        }
        return n->total;
    };
    std::stable_sort(nodes.begin(), nodes.end(), [&](const Node* a, const Node* b) { return key(a) > key(b); });
}

void Profiler::dump(QDebug& out) const {
    out << "PROFILER RECURSIVE STATS (" << mean(m_root) / 1000.0 << "s elapsed): ";
    writeNode(out, m_root, 0);
    out << "\n\nGLOBAL STATS";
    QList<Node*> nodes = m_global.values();
    sortNodes(nodes, ByTotal);
    for (const Node* n : nodes) {
        writeNode(out, n, 1);
        out << "\n";
    }
}

void Profiler::dump() const {
    QDebug out = qDebug();
    dump(out);
}

}  // namespace iface
