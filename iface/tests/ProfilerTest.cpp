#include "support.h"

#include "iface/Profiler.h"

#include <QtCore/QDebug>

#include <gtest/gtest.h>

#include <memory>

namespace iface {
namespace {

QString report(const Profiler& p) {
    QString text;
    {
        QDebug out(&text);
        p.dump(out);
    }
    return text;
}

TEST(Profiler, EmptyReport) {
    Profiler p;
    EXPECT_EQ(report(p), "PROFILER RECURSIVE STATS ( nan s elapsed):  root : \n\nGLOBAL STATS ");
}

TEST(Profiler, NodesWithSamples) {
    Profiler p;
    Profiler::Node* a = p.root()->child("a");
    a->addSample(10);
    a->addSample(20);
    a->addSample(30);
    Profiler::Node* b = a->child("b");
    b->addSample(10);
    b->addSample(20);
    p.root()->addSample(50);
    Profiler::Node* g = p.globalNode("a");
    g->addSample(4);
    EXPECT_EQ(p.globalNode("a"), g);
    g->unterminated = 1;
    EXPECT_EQ(report(p),
              "PROFILER RECURSIVE STATS ( 0.05 s elapsed):  root :   50 ms , invocations =  1 , worst =  50 "
              "ms, total =  50 , self =  -10 \n    a :   ( 20  +/-  10 )ms , invocations =  3 , worst =  "
              "30 ms, total =  60 , self =  30 \n       b :   15 ms , invocations =  2 , worst =  20 ms, "
              "total =  30 , self =  30 \n\nGLOBAL STATS    a :   4 ms , invocations =  1 , worst =  4 "
              "ms, total =  4 , self =  4  Some profiler samples did not terminate and were not "
              "recorded! \n ");
}

TEST(Profiler, ScopesRecordTheirSamplesWhereTheyNest) {
    Profiler p;
    double now = 0;
    p.setClock([&now] { return now; });
    {
        Profiler::Scope outer("load", p);
        EXPECT_EQ(p.current(), p.root()->child("load"));
        now += 5;
        {
            Profiler::Scope inner("parse", p);
            now += 10;
        }
        Profiler::Scope again("parse", p);
        now += 20;
        again.end();
        again.end();
        now += 1;
    }
    EXPECT_EQ(p.current(), p.root());
    Profiler::Node* load = p.root()->child("load");
    EXPECT_EQ(load->invocations, 1);
    EXPECT_EQ(load->total, 36);
    Profiler::Node* parse = load->child("parse");
    EXPECT_EQ(parse->invocations, 2);
    EXPECT_EQ(parse->total, 30);
    EXPECT_EQ(parse->worst, 20);
    EXPECT_EQ(parse->sumOfSquares, 500);
    EXPECT_EQ(p.globalNode("parse")->invocations, 2);
    EXPECT_EQ(p.globalNode("load")->total, 36);

    // A scope still open when its enclosing one ends never ends; ending it later changes nothing.
    std::unique_ptr<Profiler::Scope> lost;
    {
        Profiler::Scope outer("save", p);
        lost = std::make_unique<Profiler::Scope>("inner", p);
        now += 3;
    }
    now += 100;
    lost.reset();
    EXPECT_EQ(p.current(), p.root());
    Profiler::Node* save = p.root()->child("save");
    EXPECT_EQ(save->total, 3);
    EXPECT_EQ(save->child("inner")->unterminated, 1);
    EXPECT_EQ(save->child("inner")->invocations, 0);
    EXPECT_EQ(p.globalNode("inner")->unterminated, 1);
}

TEST(Profiler, PerThreadInstance) {
    EXPECT_EQ(&Profiler::instance(), &Profiler::instance());
    EXPECT_EQ(Profiler::instance().current(), Profiler::instance().root());
}

}  // namespace
}  // namespace iface
