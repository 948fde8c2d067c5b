// One lost, corrupted, doubled or late message in either direction, at each step of a send and a
// receive: every run ends with exactly the right data or with an error, never with wrong data.
#include "bulk_helper.h"

#include "Keyboard.h"

#include "app/AlwaysYesChecker.h"
#include "app/Timing.h"

#include <QtTest>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;
using namespace qel::vkpr::comm::bulktest;

namespace {

constexpr double MatrixScale = 0.03;
// Every row meets a time-out or two, so the limit stays short; but a reply the keyboard does send must
// not miss it on a busy machine, or the row ends before the message its fault is planned on.
constexpr int MatrixReplyMs = 250;
constexpr int Category = 30;
constexpr int Area = 2;
// Three pieces, so that a fault can hit the first, a middle and the last one.
const int DataSize = 203 * 2 + 50;

}

class FaultMatrixTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { etc::Timing::current().reset(); }
    void transfer_data();
    void transfer();
};

void FaultMatrixTest::transfer_data()
{
    QTest::addColumn<bool>("receiving");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("where");  // in|out:TYPE
    QTest::addColumn<int>("nth");        // counted from the start of the transfer
    QTest::addColumn<QString>("suffix");

    // Messages of each transfer as they travel: "in" from the computer, "out" from the keyboard.
    // The parameter reads come before the exchange and, for a send, in the check after it.
    const QList<QPair<QString, QList<int>>> sendSteps{
        {"in:IPR", {1, 2, 3, 4}}, {"in:IPS", {1, 7}}, {"out:IPS", {1, 2, 3, 4}}, {"in:SBS", {1}},
        {"in:HBS", {1, 2, 3}}, {"in:ESS", {1}}, {"in:EBS", {1}}, {"out:ACK", {1, 2, 4, 5}},
    };
    const QList<QPair<QString, QList<int>>> receiveSteps{
        {"in:IPR", {1, 2, 3, 4}}, {"in:IPS", {1, 4}}, {"out:IPS", {1, 2, 3, 4}}, {"in:SBS", {1}},
        {"in:HBR", {1}}, {"in:ACK", {1, 3, 4}}, {"in:EBS", {1}}, {"out:ACK", {1}}, {"out:HBS", {1, 2, 3}},
        {"out:ESS", {1}},
    };
    const int late = MatrixReplyMs * 3 / 2 + 1;
    for (bool receiving : {false, true}) {
        for (const auto &[where, counts] : receiving ? receiveSteps : sendSteps) {
            // Block-naming messages also get their type byte and their area field damaged.
            const bool named = where.endsWith("ACK") || where.endsWith("ESS") || where.endsWith("EBS")
                || where.endsWith("HBR");
            for (int n : counts) {
                QList<QPair<QString, QString>> faults{{"drop", ""}, {"corrupt", ""}, {"dup", ""},
                                                     {"delay", QStringLiteral(":%1").arg(late)}};
                if (named)
                    faults << qMakePair(QStringLiteral("corrupt"), QStringLiteral("@5"))
                           << qMakePair(QStringLiteral("corrupt"), QStringLiteral("@8"));
                for (const auto &[action, suffix] : faults)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2:%3:%4%5").arg(receiving ? "receive" : "send",
                                                                                   action, where).arg(n).arg(suffix)))
                        << receiving << action << where << n << suffix;
            }
        }
    }
}

void FaultMatrixTest::transfer()
{
    QFETCH(bool, receiving);
    QFETCH(QString, action);
    QFETCH(QString, where);
    QFETCH(int, nth);
    QFETCH(QString, suffix);
    SimSetup s(QStringLiteral("Ferro-A1"), MatrixScale);
    QVERIFY(s.connected());
    etc::Timing::current().replyMs = MatrixReplyMs;
    // Occupied areas of the same size all around: a transfer that lands elsewhere, or keeps the old
    // data, cannot pass for a good one by its size.
    const QByteArray old = pattern(DataSize, 1), fresh = pattern(DataSize, 2);
    for (int a = 0; a < 10; ++a)
        store(s.kb(), Category, a, a == Area ? old : pattern(DataSize, 10 + a));
    // The plan counts messages since the keyboard was made; identification came before.
    const int before = s.kb().summary().filter(QRegularExpression(QStringLiteral("^%1(!|$)").arg(where))).size();
    const QString text = QStringLiteral("%1:%2:%3%4").arg(action, where).arg(before + nth).arg(suffix);
    QVERIFY2(s.kb().addFaults(text), qPrintable(text));
    s.kb().clearTranscript();

    if (receiving) {
        const BulkReceiveCommandResult r = s.receive(Category, Area);
        QVERIFY(int(r.error) >= 0);
        if (r.succeeded) {
            QCOMPARE(r.error, CommandErrorCode::NoError);
            QCOMPARE(r.data, old);
        } else {
            QVERIFY(r.error != CommandErrorCode::NoError);
            QVERIFY(r.data.isEmpty());
        }
    } else {
        const BulkSendCommandResult r = s.send(Category, Area, fresh, etc::AlwaysYesChecker::instance());
        QVERIFY(int(r.error) >= 0);
        if (r.error == CommandErrorCode::NoError)
            QCOMPARE(stored(s.kb(), Category, Area), fresh);
    }
    // The fault was really met (a row that misses its message tests nothing).
    QVERIFY2(s.kb().summary().join(' ').contains(QLatin1Char('!')), qPrintable(s.kb().summary().join(' ')));
    // No other area was touched.
    for (int a = 0; a < 10; ++a)
        if (a != Area)
            QCOMPARE(stored(s.kb(), Category, a), pattern(DataSize, 10 + a));
}

QTEST_GUILESS_MAIN(FaultMatrixTest)
#include "tst_faultmatrix.moc"
