// How the MIDI log and the trace read a message: its type, what it names in the keyboard's numbering,
// its length and its bytes, whole or cut.
#include "comm/MidiLogEntry.h"
#include "comm/MidiLogLine.h"
#include "data/KeyboardInfo.h"
#include "data/Profile09Info.h"
#include "data/Profile14Info.h"

#include <QtTest>

using namespace qel::vkpr;

namespace {

// Turns a hex literal into bytes, so each test message below is written as the bytes it carries.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A bulk data message of `length` bytes for rhythm index 9, its filler counting up.
QByteArray bulkOfLength(int length)
{
    QByteArray m = hex("F07D19017F051E010900");
    // The filler value is the current size masked to 7 bits, so every data byte stays below 0x80,
    // as MIDI requires inside a system exclusive message.
    while (m.size() < length - 1)
        m += char(m.size() & 0x7F);
    return m + char(0xF7);
}

// Builds the text the bytes column is expected to show: uppercase hex with single spaces, so
// {0xF0, 0x7D} reads "F0 7D".
QString spaced(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

}

class MidiLogLineTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every row, so a profile set for one row never leaks into the next, even when that
    // row fails.
    void cleanup() { data::KeyboardInfo::setCurrentProfile(nullptr); }

    // Each row gives a message and the profile current while it is captured, then the type, place
    // and bytes columns expected from it. The length column is always expected to be the decimal
    // byte count.
    void readsTheMessage_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QObject *>("profile");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("bytes");

        QObject *b1 = data::Profile14Info::instance();
        QObject *e2 = data::Profile09Info::instance();
        const QByteArray ack = hex("F07D19017F0A1E010900F7");
        // Under a profile the area reads one above the index on the wire; the next row shows the
        // same message with no profile as "#9".
        QTest::newRow("control, numbered as the user sees it") << ack << b1 << "ACK" << "RHYTHM 10" << spaced(ack);
        QTest::newRow("no keyboard yet: the index on the wire") << ack << (QObject *)nullptr << "ACK" << "RHYTHM #9" << spaced(ack);
        const QByteArray systemRead = hex("F07D19017F000003000000000000000000002E0100000000F7");
        QTest::newRow("system parameter") << systemRead << b1 << "IPR" << "SYSTEM p174" << spaced(systemRead);
        const QByteArray nameRead = hex("F07D19017F001E0109000000000000000000300100000700F7");
        QTest::newRow("parameter of an area") << nameRead << b1 << "IPR" << "RHYTHM 10 p176" << spaced(nameRead);
        const QByteArray drawbar = hex("F07D19017F0A03016400F7");
        QTest::newRow("tone number, drawbar areas") << drawbar << e2 << "ACK" << "DRAWBAR 51" << spaced(drawbar);
        const QByteArray tone = hex("F07D19017F0A03010500F7");
        QTest::newRow("tone number, tone areas") << tone << e2 << "ACK" << "TONE 6" << spaced(tone);
        const QByteArray display = hex("F07D19017F0A30030000F7");
        // With no name known for the category, the place falls back to its number and the raw area
        // index.
        QTest::newRow("category without a name") << display << b1 << "ACK" << "category 48 #0" << spaced(display);
        // These rows are too short, cut, or of an unknown type or maker to name a place, so the
        // place column stays empty. The type reads "type N" for an unused type and "other" for
        // anything that is not this protocol's frame.
        QTest::newRow("empty body") << hex("F07D19017F09F7") << b1 << "EXI" << "" << "F0 7D 19 01 7F 09 F7";
        QTest::newRow("keyboard's ACK without fields") << hex("F07D19017F0AF7") << b1 << "ACK" << "" << "F0 7D 19 01 7F 0A F7";
        QTest::newRow("parameter message cut short") << hex("F07D19017F011E0109F7") << b1 << "IPS" << ""
                                                     << "F0 7D 19 01 7F 01 1E 01 09 F7";
        QTest::newRow("type we do not use") << hex("F07D19017F07F7") << b1 << "type 7" << "" << "F0 7D 19 01 7F 07 F7";
        QTest::newRow("another maker's message") << hex("F07E7F060241F7") << b1 << "other" << "" << "F0 7E 7F 06 02 41 F7";
        QTest::newRow("shorter than a frame") << hex("F07D1901") << b1 << "other" << "" << "F0 7D 19 01";
        QTest::newRow("empty") << QByteArray() << b1 << "other" << "" << "";

        // Exactly KeptWhole bytes is still printed in full; one byte more switches to the cut form
        // below.
        const QByteArray whole = bulkOfLength(comm::MidiLogEntry::KeptWhole);
        QTest::newRow("longest kept whole") << whole << b1 << "HBS" << "RHYTHM 10" << spaced(whole);
        // The cut form keeps HeadBytes from the start and TailBytes from the end, joined by a
        // spaced ellipsis. The 250-byte case checks that a much longer message is cut the same
        // way.
        for (int length : {comm::MidiLogEntry::KeptWhole + 1, 250}) {
            const QByteArray m = bulkOfLength(length);
            QTest::addRow("%d bytes: head, cut, end", length)
                << m << b1 << "HBS" << "RHYTHM 10"
                << spaced(m.left(comm::MidiLogEntry::HeadBytes)) + QStringLiteral(" \u2026 ")
                       + spaced(m.right(comm::MidiLogEntry::TailBytes));
        }
    }
    void readsTheMessage()
    {
        QFETCH(QByteArray, message);
        QFETCH(QObject *, profile);
        QFETCH(QString, type);
        QFETCH(QString, place);
        QFETCH(QString, bytes);
        // qobject_cast leaves the null of the "no keyboard yet" row as null, so no profile is
        // current for that capture.
        data::KeyboardInfo::setCurrentProfile(qobject_cast<data::KeyboardInfo *>(profile));
        const comm::MidiLogEntry entry = comm::MidiLogEntry::capture(false, message, 0);
        // What the message says is read as it passes; the keyboard may change before it is shown.
        data::KeyboardInfo::setCurrentProfile(nullptr);

        using comm::MidiLogLine;
        QCOMPARE(MidiLogLine::type(entry), type);
        QCOMPARE(MidiLogLine::place(entry), place);
        // The length column counts every byte, even when the bytes column shows only head and
        // tail.
        QCOMPARE(MidiLogLine::length(entry), QString::number(message.size()));
        QCOMPARE(MidiLogLine::bytes(entry), bytes);
    }

    // Checks one full line for each direction: a sent message is marked ">" and a received one
    // "<".
    void lineJoinsTheColumns()
    {
        data::KeyboardInfo::setCurrentProfile(data::Profile14Info::instance());
        // The time column shows this local time to the millisecond, as the expected text below
        // reads it.
        const QDateTime at(QDate(2026, 12, 13), QTime(14, 3, 27, 418));
        const comm::MidiLogEntry sent =
            comm::MidiLogEntry::capture(true, hex("F07D19017F0A1E010900F7"), at.toMSecsSinceEpoch());
        QCOMPARE(comm::MidiLogLine::text(sent),
                 QStringLiteral("> 14:03:27.418 ACK   RHYTHM 10              11 F0 7D 19 01 7F 0A 1E 01 09 00 F7"));
        // With no place, the place column is filled with padding so that length and bytes stay
        // aligned with other lines.
        const comm::MidiLogEntry received = comm::MidiLogEntry::capture(false, hex("F07D19017F09F7"), at.toMSecsSinceEpoch());
        QCOMPARE(comm::MidiLogLine::text(received),
                 QStringLiteral("< 14:03:27.418 EXI                           7 F0 7D 19 01 7F 09 F7"));
    }
};

// Runs the test under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(MidiLogLineTest)
#include "tst_midilogline.moc"
