// SysEx framing of byte streams and of sequencer fragments, and the sequencer's candidate test.
#include "midi/SysExFramer.h"
#include "midi/backend/AlsaPortRules.h"
#include "midi/backend/AlsaSysExAssembler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qel::vkpr::midi;

namespace {
// Builds byte arrays from hex text for the rows below.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}
}

class TestSysExFramer : public QObject
{
    Q_OBJECT

private slots:
    // Real-time bytes (F8 and above) are skipped anywhere; a new F0, a channel status or a system
    // common byte abandons the started message and counts one drop; data and F7 outside a message
    // are ignored without a drop; an unfinished message yields nothing.
    void framesByteStream_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::addColumn<int>("dropped");
        const QByteArray a = hex("f07d0102f7");
        const QByteArray b = hex("f07d0304f7");
        QTest::newRow("one") << a << QList<QByteArray>{a} << 0;
        QTest::newRow("two back to back") << a + b << QList<QByteArray>{a, b} << 0;
        QTest::newRow("real-time anywhere") << hex("f8f0fe7d01f8fa02fff7fc") << QList<QByteArray>{a} << 0;
        // The first message has no F7 when a's F0 arrives, so it is abandoned as one drop.
        QTest::newRow("stray F0 restarts") << hex("f07d0909") + a << QList<QByteArray>{a} << 1;
        QTest::newRow("status byte aborts") << hex("f07d90403f") + hex("0102f7") + b << QList<QByteArray>{b} << 1;
        QTest::newRow("system common aborts") << hex("f07df2") + hex("f7") + a << QList<QByteArray>{a} << 1;
        QTest::newRow("data and F7 outside a message") << hex("017ff7f7903c40") + a << QList<QByteArray>{a} << 0;
        QTest::newRow("empty message") << hex("f0f7") << QList<QByteArray>{hex("f0f7")} << 0;
        QTest::newRow("unfinished") << hex("f07d0102") << QList<QByteArray>{} << 0;
    }

    // Each row runs twice, once in a single feed() and once a byte at a time with a fresh framer,
    // so partial messages have to carry across calls.
    void framesByteStream()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QList<QByteArray>, expected);
        QFETCH(int, dropped);
        SysExFramer whole;
        QCOMPARE(whole.feed(stream), expected);
        QCOMPARE(whole.droppedCount(), dropped);

        // Cutting the stream anywhere must not change the result.
        SysExFramer bytewise;
        QList<QByteArray> got;
        // Each one-byte feed returns only the messages that byte completed; together they must
        // equal the whole-stream result.
        for (char byte : stream)
            got += bytewise.feed(&byte, 1);
        QCOMPARE(got, expected);
    }

    void overlongMessageIsDroppedWhole()
    {
        // With a limit of 8 bytes, an 8-byte message passes; one that reaches 8 bytes without F7
        // is discarded, and its remaining bytes up to F7 are swallowed, counting one drop.
        SysExFramer framer(8);
        const QByteArray fits = hex("f0010203040506f7");
        QCOMPARE(framer.feed(fits), QList<QByteArray>{fits});
        QVERIFY(framer.feed(hex("f001020304050607")).isEmpty());
        QVERIFY(framer.feed(hex("0809f7")).isEmpty());   // the rest of it, no piece comes out
        QCOMPARE(framer.droppedCount(), 1);
        QCOMPARE(framer.feed(fits), QList<QByteArray>{fits});
    }

    // 20000 pseudo-random bytes from a fixed seed make the run repeatable; every message produced
    // must start with F0, end with F7, fit the 64-byte limit and carry only bytes below 0x80
    // between.
    void randomGarbageNeverYieldsABrokenMessage()
    {
        SysExFramer framer(64);
        quint32 seed = 12345;
        for (int i = 0; i < 20000; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Bits are taken from seed >> 16 because the low bits of a power-of-two-modulus
            // generator like this repeat with short periods.
            const char byte = char(seed >> 16);
            for (const QByteArray &msg : framer.feed(&byte, 1)) {
                QCOMPARE(quint8(msg.front()), quint8(0xF0));
                QCOMPARE(quint8(msg.back()), quint8(0xF7));
                QVERIFY(msg.size() <= 64);
                for (int k = 1; k + 1 < msg.size(); ++k)
                    QVERIFY(quint8(msg.at(k)) < 0x80);
            }
        }
    }

    void assemblerJoinsSequencerFragments()
    {
        // The sequencer cuts a long SysEx into events; a 250-byte message arrives in pieces.
        QByteArray message(250, 0x11);
        message[0] = char(0xF0);
        message[249] = char(0xF7);
        AlsaSysExAssembler assembler;
        QList<QByteArray> got;
        // Pieces of 96 bytes cover offsets 0–95, 96–191 and 192–249, the last only 58 bytes; only
        // that piece ends with F7, so only it yields the message.
        for (int offset = 0; offset < message.size(); offset += 96) {
            got += assembler.sysExEvent(message.constData() + offset, int(std::min<qsizetype>(96, message.size() - offset)));
            // Event type 36, a clock in the next test's rows, does not interrupt an unfinished
            // message.
            assembler.otherEvent(36);                  // a clock between the pieces changes nothing
        }
        QCOMPARE(got, QList<QByteArray>{message});
    }

    // Note, controller and system common events break an unfinished SysEx; clock, active sensing
    // and a port notification do not.
    void assemblerDropsInterruptedMessages_data()
    {
        QTest::addColumn<int>("eventType");
        QTest::addColumn<bool>("breaks");
        QTest::newRow("note on") << 6 << true;
        QTest::newRow("controller") << 10 << true;
        QTest::newRow("song position") << 20 << true;
        QTest::newRow("tune request") << 40 << true;
        QTest::newRow("clock") << 36 << false;
        QTest::newRow("active sensing") << 42 << false;
        QTest::newRow("port subscribed") << 66 << false;
    }

    // A message is started, one other event follows, then the rest arrives; a breaking event drops
    // the started message as one drop, so the closing piece yields nothing.
    void assemblerDropsInterruptedMessages()
    {
        QFETCH(int, eventType);
        QFETCH(bool, breaks);
        AlsaSysExAssembler assembler;
        QVERIFY(assembler.sysExEvent("\xF0\x7D\x01", 3).isEmpty());
        assembler.otherEvent(eventType);
        const QList<QByteArray> got = assembler.sysExEvent("\x02\xF7", 2);
        QCOMPARE(got.isEmpty(), breaks);
        QCOMPARE(assembler.droppedCount(), breaks ? 1 : 0);
    }

    // After overrun() the half-received message is abandoned and its tail yields nothing, while a
    // complete message sent next is assembled normally.
    void assemblerDropsMessageAfterOverrun()
    {
        AlsaSysExAssembler assembler;
        assembler.sysExEvent("\xF0\x7D\x01", 3);
        assembler.overrun();
        QVERIFY(assembler.sysExEvent("\x02\xF7", 2).isEmpty());
        QCOMPARE(assembler.sysExEvent("\xF0\x02\xF7", 3), QList<QByteArray>{hex("f002f7")});
    }

    // Only the USB device row, generic and hardware on client 24, counts as unmapped; Midi
    // Through, a non-generic synth, an application and a client in the excluded set do not.
    void candidatePorts_data()
    {
        QTest::addColumn<unsigned>("type");
        QTest::addColumn<int>("client");
        QTest::addColumn<bool>("unmapped");
        const unsigned generic = AlsaPortRules::TypeMidiGeneric;
        const unsigned port = 1u << 19;                // SND_SEQ_PORT_TYPE_PORT, as USB devices add it
        QTest::newRow("USB MIDI device") << (generic | AlsaPortRules::TypeHardware | port) << 24 << true;
        QTest::newRow("Midi Through") << (generic | AlsaPortRules::TypeSoftware | port) << 14 << false;
        QTest::newRow("hardware synth, not generic") << (AlsaPortRules::TypeHardware | AlsaPortRules::TypeSynthesizer) << 24 << false;
        QTest::newRow("application") << (generic | AlsaPortRules::TypeApplication) << 128 << false;
        QTest::newRow("our own client") << (generic | AlsaPortRules::TypeHardware) << 130 << false;
    }

    void candidatePorts()
    {
        QFETCH(unsigned, type);
        QFETCH(int, client);
        QFETCH(bool, unmapped);
        // Clients 129 and 130 form the excluded set; the last row uses 130.
        QCOMPARE(AlsaPortRules::isUnmapped(type, client, QSet<int>{129, 130}), unmapped);
    }

    void usbDeviceOfACard()
    {
        // A sysfs tree as the kernel lays it out: the card's device is a USB interface, the ids sit on
        // the USB device above it; a virtual card has none.
        QTemporaryDir sys;
        QDir root(sys.path());
        const QString usb = QStringLiteral("devices/pci0000:00/usb1/1-2");
        QVERIFY(root.mkpath(usb + QStringLiteral("/1-2:1.0/sound/card1")));
        QVERIFY(root.mkpath(QStringLiteral("devices/virtual/sound/card0")));
        QVERIFY(root.mkpath(QStringLiteral("class/sound")));
        auto write = [&](const QString &path, const QByteArray &text) {
            QFile file(root.filePath(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write(usb + QStringLiteral("/idVendor"), "1209\n");
        write(usb + QStringLiteral("/idProduct"), "7d07\n");
        // card1's device link points at the USB interface, and the class/sound entries point at
        // the card directories; card0 gets no device link.
        QVERIFY(QFile::link(root.filePath(usb + QStringLiteral("/1-2:1.0")),
                            root.filePath(QStringLiteral("devices/pci0000:00/usb1/1-2/1-2:1.0/sound/card1/device"))));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("devices/pci0000:00/usb1/1-2/1-2:1.0/sound/card1")),
                            root.filePath(QStringLiteral("class/sound/card1"))));
        QVERIFY(QFile::link(root.filePath(QStringLiteral("devices/virtual/sound/card0")),
                            root.filePath(QStringLiteral("class/sound/card0"))));

        // The expected string combines the ids read from idVendor and idProduct with the USB
        // device's path under the given root.
        QCOMPARE(AlsaPortRules::usbDeviceOfCard(1, sys.path()),
                 QStringLiteral("usb#vid_1209&pid_7d07#/devices/pci0000:00/usb1/1-2"));
        QCOMPARE(AlsaPortRules::usbDeviceOfCard(0, sys.path()), QString());   // no device link
        QCOMPARE(AlsaPortRules::usbDeviceOfCard(7, sys.path()), QString());   // no such card
        QCOMPARE(AlsaPortRules::usbDeviceOfCard(-1, sys.path()), QString());  // a client without a card
    }

    // Read capability without subscribe-read is not readable, and no-export hides an otherwise
    // readable port; writable needs write and subscribe-write, and read capabilities alone do not
    // make a port writable.
    void portDirections()
    {
        using R = AlsaPortRules;
        QVERIFY(R::isReadable(R::CapRead | R::CapSubsRead));
        QVERIFY(!R::isReadable(R::CapRead));            // cannot subscribe
        QVERIFY(!R::isReadable(R::CapRead | R::CapSubsRead | R::CapNoExport));
        QVERIFY(R::isWritable(R::CapWrite | R::CapSubsWrite));
        QVERIFY(!R::isWritable(R::CapRead | R::CapSubsRead));
    }
};

QTEST_GUILESS_MAIN(TestSysExFramer)
#include "tst_sysexframer.moc"
