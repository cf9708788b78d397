#include "ListPipe.h"

#include <QtCore/QProcess>

namespace pav::test {

namespace {

QStringList& texts() {
    static QStringList st_texts;
    return st_texts;
}

// Runs Python's json over the texts, one per line.
class JsonCheck : public ::testing::Environment {
public:
    void TearDown() override {
        if (texts().isEmpty()) return;
        QProcess python;
        python.start(
            QStringLiteral("python3"),
            {QStringLiteral("-S"), QStringLiteral("-c"),
             QStringLiteral("import json,sys\nfor line in sys.stdin.read().split('\\n'):\n    json.loads(line)")});
        ASSERT_TRUE(python.waitForStarted()) << "python3 did not start";
        python.write(texts().join('\n').toUtf8());
        python.closeWriteChannel();
        python.waitForFinished(-1);
        EXPECT_TRUE(python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
            << "a request text is no JSON for Python: " << python.readAllStandardError().toStdString();
    }
};

::testing::Environment* const st_check = ::testing::AddGlobalTestEnvironment(new JsonCheck);

}  // namespace

void noteRequestTexts(const QStringList& sent) { texts() += sent; }

}  // namespace pav::test
