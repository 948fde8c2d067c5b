// IPR and IPS messages: layouts, request matching, malformed replies and the size preconditions.
#include "sysex_helper.h"

#include "midi/sysex/IPREncoder.h"
#include "midi/sysex/IPSDecoder.h"
#include "midi/sysex/IPSEncoder.h"
#include "midi/sysex/msg_error.h"

#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace qel::vkpr::sysex;
using namespace sysextest;

namespace {

QByteArray probe()
{
    // Category 0, kind 3, id 182 and no length set; replyMatching and malformedReplies build their
    // replies from this request.
    IPREncoder ipr(0, 3);
    ipr.setId(182);
    return encoded(ipr);
}

// Write end of the pipe in the forked child; it stays -1 in the parent, where the handler is never
// installed.
int fatalPipe = -1;

void writeFatal(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Only fatal messages are forwarded; a failed Q_ASSERT arrives here as one, and Qt aborts once
    // the handler returns.
    if (type != QtFatalMsg)
        return;
    const QByteArray utf8 = text.toUtf8();
    // If the text cannot be written the child exits with 3, which the parent reports as an
    // abnormal end without a message.
    if (::write(fatalPipe, utf8.constData(), size_t(utf8.size())) < 0)
        ::_exit(3);
}

// Runs body in a child process and returns the text of the fatal message that aborted it,
// or an empty string when body returned normally. Assertions abort, so they need their own process.
QString fatalMessageOf(const std::function<void()> &body)
{
    int fds[2];
    // Any non-empty result fails a fitting row and holds no assertion text, so a failed pipe fails
    // rows of both kinds.
    if (::pipe(fds) != 0)
        return QStringLiteral("pipe failed");
    const pid_t pid = ::fork();
    // In the child the read end is closed, the handler installed and SIGABRT turned into _exit(2),
    // which skips the exit handlers of the forked copy.
    if (pid == 0) {
        ::close(fds[0]);
        fatalPipe = fds[1];
        qInstallMessageHandler(writeFatal);
        std::signal(SIGABRT, [](int) { ::_exit(2); });
        body();
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray text;
    char buf[512];
    ssize_t got;
    // The parent closed its own write end, so read() returns 0 once the child has ended and its
    // copy is closed, ending the loop.
    while ((got = ::read(fds[0], buf, sizeof buf)) > 0)
        text.append(buf, int(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // No text together with a non-zero exit or a signal means the child died some other way than
    // through a fatal message.
    if (text.isEmpty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        return QStringLiteral("child ended abnormally without a fatal message");
    return QString::fromUtf8(text);
}

// The condition text of the assertion in IPREncoder's source, as Q_ASSERT prints it between
// quotes.
const char IPR_ASSERTION[] =
    "static_cast< unsigned int >(Encoder::IP_MESSAGE_MAX_LENGTH - (msg.length() + 1)) > "
    "(bit2byteLength(PsGetParameterAttrib(cat_, id_).bitWidth) * (length_ + 1))";
const char IPS_ASSERTION[] = "msg.length() < Encoder::IP_MESSAGE_MAX_LENGTH";

}

class TestParameterMessage : public QObject
{
    Q_OBJECT

private slots:
    void requestLayout_data();
    void requestLayout();
    void writeLayout();
    void roundTrip_data();
    void roundTrip();
    void replyMatching_data();
    void replyMatching();
    void malformedReplies_data();
    void malformedReplies();
    void truncatedAndGarbageReplies();
    void failedDecodeClearsValues();
    void sizePreconditions_data();
    void sizePreconditions();
    void encodeAfterOtherMessages();
};

void TestParameterMessage::requestLayout_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("discovery probe") << probe()
                                     << bytes({0xF0, MK, 0x19, 0x01, 0x7F, 0x00, 0x00, 0x03, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0, 0, 0x36, 0x01, 0, 0, 0, 0, 0xF7});
    IPREncoder name(0, 3);
    // A length field of n asks for n + 1 values, as sizePreconditions' setLength(count - 1) shows.
    name.setLength(15);
    QTest::newRow("model name") << encoded(name)
                                << bytes({0xF0, MK, 0x19, 0x01, 0x7F, 0x00, 0x00, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0xF7});
    // Every field in its place: area, index 4 down to index 1, id, element offset, length.
    IPREncoder all(30, 1);
    all.setArea(0x1234);
    all.setIndexes(1, 2, 3, 4);
    all.setId(2);
    all.setOffset(9);
    all.setLength(3);
    QTest::newRow("all fields") << encoded(all)
                                << bytes({0xF0, MK, 0x19, 0x01, 0x7F, 0x00, 30, 1, 0x34, 0x24, 4, 0, 3, 0, 2, 0, 1, 0,
                                          2, 0, 9, 0, 3, 0, 0xF7});
}

void TestParameterMessage::requestLayout()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);
    // Every IPR is 25 bytes whatever its fields hold.
    QCOMPARE(message.size(), 25);
    QCOMPARE(message.toHex(' '), expected.toHex(' '));
}

void TestParameterMessage::writeLayout()
{
    IPSEncoder kind(0, 3);
    kind.setId(167);
    kind.setValue(1);
    QCOMPARE(encoded(kind).toHex(' '), bytes({0xF0, MK, 0x19, 0x01, 0x7F, 0x01, 0x00, 0x03, 0, 0, 0, 0, 0, 0, 0, 0,
                                              0, 0, 0x27, 0x01, 0, 0, 0, 0, 0x01, 0xF7})
                                           .toHex(' '));

    IPSEncoder all(30, 1);
    all.setArea(5);
    // Fewer than four indexes are padded with zeros, as indexes() shows.
    all.setIndexes({1, 2});
    all.setId(2);
    all.setOffset(1);
    // Two 32-bit values take five bytes each, making the message 25 + 10 = 35 bytes.
    all.setValues({-1, 0x12345678});
    QCOMPARE(all.indexes(), QVector<unsigned short>({1, 2, 0, 0}));
    QCOMPARE(encoded(all).toHex(' '),
             bytes({0xF0, MK, 0x19, 0x01, 0x7F, 0x01, 30, 1, 5, 0, 0, 0, 0, 0, 2, 0, 1, 0, 2, 0, 1, 0, 1, 0,
                    0x7F, 0x7F, 0x7F, 0x7F, 0x0F, 0x78, 0x2C, 0x51, 0x11, 0x01, 0xF7})
                 .toHex(' '));
}

void TestParameterMessage::roundTrip_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("id");
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<QVector<int>>("decoded");
    QTest::addColumn<int>("size");

    // Sixteen 7-bit characters; the next row sends the first eight as 8-bit values.
    const QVector<int> name{'R', 'h', 'y', 't', 'h', 'm', ' ', '1', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // The size is 25 bytes plus each value's width in 7-bit groups rounded up: sixteen 7-bit
    // values add 16, making 41, and eight 8-bit values take two bytes each, also 41.
    QTest::newRow("16 chars of 7 bits") << 30 << 0 << name << name << 41;
    QTest::newRow("8 chars of 8 bits") << 0 << 176 << name.mid(0, 8) << name.mid(0, 8) << 41;
    // Fourteen bits take two bytes, 27 in all; one or two bits take one, 26; 32 bits take five,
    // 30; four such values take 20, 45.
    QTest::newRow("14 bits") << 0 << 168 << QVector<int>{16383} << QVector<int>{16383} << 27;
    // 16384 has only bit 14 set, which lies outside the 14-bit width and is dropped, so it reads
    // back as 0.
    QTest::newRow("14 bits masked") << 0 << 168 << QVector<int>{16384} << QVector<int>{0} << 27;
    QTest::newRow("2 bits") << 0 << 182 << QVector<int>{2} << QVector<int>{2} << 26;
    QTest::newRow("1 bit") << 0 << 174 << QVector<int>{1} << QVector<int>{1} << 26;
    QTest::newRow("32 bits all ones") << 0 << 175 << QVector<int>{-1} << QVector<int>{-1} << 30;
    QTest::newRow("32 bits, 4 values") << 30 << 1 << QVector<int>{0, 1, 0xFFFFFF, INT_MIN}
                                       << QVector<int>{0, 1, 0xFFFFFF, INT_MIN} << 45;
    // The limit is checked before F7, so a written IPS with 23 value bytes is 48 bytes long.
    QTest::newRow("7 bits, 23 values") << 0 << 2 << QVector<int>(23, 0x55) << QVector<int>(23, 0x55) << 48;
    // Width 0: the value takes no bytes on the wire and reads back as 0.
    QTest::newRow("execute id 0xFFFF") << 0 << 0xFFFF << QVector<int>{0} << QVector<int>{0} << 25;
    // With category 99 every width is 0: nothing goes on the wire and both values read back as 0,
    // yet the count of two survives.
    QTest::newRow("category without table") << 99 << 1 << QVector<int>{7, 8} << QVector<int>{0, 0} << 25;
}

void TestParameterMessage::roundTrip()
{
    QFETCH(int, category);
    QFETCH(int, id);
    QFETCH(QVector<int>, values);
    QFETCH(QVector<int>, decoded);
    QFETCH(int, size);

    IPSEncoder ips(category, 1);
    ips.setArea(3);
    ips.setId(quint16(id));
    ips.setOffset(8);
    ips.setValues(values);
    const QByteArray msg = encoded(ips);
    QCOMPARE(msg.size(), size);
    // Negative values and INT_MIN must still go out as data bytes only.
    for (int i = 1; i < msg.size() - 1; ++i)
        QVERIFY2(quint8(msg.at(i)) < 0x80, qPrintable(QString::number(i)));

    IPSDecoder decoder;
    QCOMPARE(decodeError(decoder, msg), 0);
    QCOMPARE(decoder.values(), decoded);
    QCOMPARE(decoder.category(), category);
    QCOMPARE(decoder.kind(), 1);
    QCOMPARE(int(decoder.area()), 3);
    // Only the low 14 bits of the id reach the wire, so 0xFFFF reads back as 16383.
    QCOMPARE(int(decoder.id()), id & 0x3FFF);
    QCOMPARE(int(decoder.offset()), 8);
    // No indexes were set, so all four read back as 0.
    QCOMPARE(decoder.indexes(), QVector<unsigned short>(4, 0));
}

void TestParameterMessage::replyMatching_data()
{
    QTest::addColumn<int>("byte");  // -1: reply unchanged
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("error");

    // Each row changes one header byte of an otherwise exact reply; a decoder holding the request
    // must refuse any reply whose header differs from it apart from the type byte.
    QTest::newRow("exact reply") << -1 << 0 << 0;
    QTest::newRow("echoed request (type 0)") << 5 << 0x00 << 1;
    QTest::newRow("type HBS") << 5 << 0x05 << 1;
    QTest::newRow("other category") << 6 << 0x01 << 1;
    QTest::newRow("other kind") << 7 << 0x01 << 1;
    QTest::newRow("other area") << 8 << 0x01 << 1;
    QTest::newRow("other index") << 14 << 0x01 << 1;
    QTest::newRow("other id") << 18 << 0x35 << 1;
    QTest::newRow("other element offset") << 20 << 0x01 << 1;
    QTest::newRow("other signature") << 2 << 0x18 << 1;
}

void TestParameterMessage::replyMatching()
{
    QFETCH(int, byte);
    QFETCH(int, value);
    QFETCH(int, error);

    const QByteArray request = probe();
    // A reply is the request's header with type 1, then the value.
    QByteArray reply = request.left(24) + bytes({0x02, 0xF7});
    // Byte 5 is the type; the request holds 0 there, as the echo row shows, and a reply 1.
    reply[5] = char(0x01);
    if (byte >= 0)
        reply[byte] = char(value);

    IPSDecoder decoder;
    decoder.setRequest(request);
    QCOMPARE(decodeError(decoder, reply), error);
    // Id 182 in category 0 is the 2-bit parameter of roundTrip, so the single byte 0x02 reads back
    // as 2.
    if (error == 0)
        QCOMPARE(decoder.values(), QVector<int>{2});
}

void TestParameterMessage::malformedReplies_data()
{
    QTest::addColumn<QByteArray>("reply");

    QByteArray good = probe().left(24) + bytes({0x02, 0xF7});
    good[5] = char(0x01);
    // A 27-byte reply whose length field asks for one value of one byte.
    QTest::newRow("one value byte too many") << good.left(25) + bytes({0x00, 0xF7});
    QTest::newRow("value byte missing") << good.left(24) + bytes({0xF7});
    QByteArray noEnd = good;
    noEnd[25] = char(0x7F);
    QTest::newRow("no F7") << noEnd;
    // Length field 1 asks for two values but only one is there.
    QByteArray longer = good;
    longer[22] = char(0x01);
    QTest::newRow("length field beyond message") << longer;
    // 16383 values of 2 bytes: the value block would run far past the message.
    QByteArray huge = good;
    huge[22] = char(0x7F);
    huge[23] = char(0x7F);
    QTest::newRow("maximum length field") << huge;
}

void TestParameterMessage::malformedReplies()
{
    QFETCH(QByteArray, reply);

    IPSDecoder withRequest;
    withRequest.setRequest(probe());
    IPSDecoder withoutRequest;
    // Each row is malformed on its own, so it fails with or without a request to match.
    QCOMPARE(decodeError(withoutRequest, reply), 1);
    QCOMPARE(decodeError(withRequest, reply), 1);
}

void TestParameterMessage::truncatedAndGarbageReplies()
{
    IPSEncoder ips(0, 3);
    ips.setId(175);
    ips.setValue(-1);
    // A 32-bit value makes a 30-byte message.
    const QByteArray good = encoded(ips);

    IPSDecoder decoder;
    // Prefixes without F7 must fail as malformed, down to the empty array.
    for (int n = 0; n < good.size(); ++n)
        QCOMPARE(decodeError(decoder, good.left(n)), 1);
    // Every prefix closed with F7 is also short of its values.
    for (int n = 0; n < good.size() - 1; ++n)
        QCOMPARE(decodeError(decoder, good.left(n) + bytes({0xF7})), 1);

    // Noise behind a valid frame start: any outcome but a crash or an out-of-range read.
    for (quint32 seed = 1; seed <= 2000; ++seed) {
        QByteArray msg = good.left(6) + noise(int(seed % 60), seed);
        if (seed % 2)
            msg.append(char(0xF7));
        const int error = decodeError(decoder, msg);
        QVERIFY(error == 0 || error == 1);
    }
    // Forty random bytes with no frame start must be refused as malformed.
    QCOMPARE(decodeError(decoder, noise(40, 9)), 1);
}

void TestParameterMessage::failedDecodeClearsValues()
{
    IPSEncoder ips(0, 3);
    ips.setId(2);
    ips.setValues({1, 2, 3, 4, 5});
    IPSDecoder decoder;
    QCOMPARE(decodeError(decoder, encoded(ips)), 0);
    QCOMPARE(decoder.values().size(), 5);
    // The copy loses its last value byte and is closed with F7 again, one byte short of five
    // values; the failed decode must clear values() and reset id() to 0 instead of keeping the
    // earlier decode's results.
    QByteArray bad = encoded(ips);
    bad.chop(2);
    bad.append(char(0xF7));
    QCOMPARE(decodeError(decoder, bad), 1);
    QVERIFY(decoder.values().isEmpty());
    QCOMPARE(int(decoder.id()), 0);
}

void TestParameterMessage::sizePreconditions_data()
{
    QTest::addColumn<bool>("isRequest");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fits");

    // A reply may carry at most 22 value bytes: 11 values of 2 bytes, 22 of 1 byte, 4 of 5 bytes.
    QTest::newRow("IPR 11 x 8 bits") << true << 0 << 176 << 11 << true;
    QTest::newRow("IPR 12 x 8 bits") << true << 0 << 176 << 12 << false;
    QTest::newRow("IPR 16 x 8 bits") << true << 0 << 176 << 16 << false;
    QTest::newRow("IPR 22 x 7 bits") << true << 30 << 0 << 22 << true;
    // Twenty-three one-byte values pass the 22-byte limit by one, and five 32-bit values need 25
    // bytes.
    QTest::newRow("IPR 23 x 7 bits") << true << 30 << 0 << 23 << false;
    QTest::newRow("IPR 4 x 32 bits") << true << 0 << 175 << 4 << true;
    QTest::newRow("IPR 5 x 32 bits") << true << 0 << 175 << 5 << false;
    // Width 0 needs no reply bytes, so even 100 values fit.
    QTest::newRow("IPR width 0") << true << 0 << 0xFFFF << 100 << true;
    // A written IPS may carry 23 value bytes.
    QTest::newRow("IPS 23 x 7 bits") << false << 30 << 0 << 23 << true;
    QTest::newRow("IPS 24 x 7 bits") << false << 30 << 0 << 24 << false;
    QTest::newRow("IPS 9 x 8 bits") << false << 48 << 0 << 9 << true;
    // Twelve 8-bit values need 24 bytes, one over the 23 allowed; nine need only 18.
    QTest::newRow("IPS 12 x 8 bits") << false << 48 << 0 << 12 << false;
}

void TestParameterMessage::sizePreconditions()
{
    QFETCH(bool, isRequest);
    QFETCH(int, category);
    QFETCH(int, id);
    QFETCH(int, count);
    QFETCH(bool, fits);

#ifdef QT_NO_DEBUG
    // Q_ASSERT compiles to nothing in release builds, so no row could fail there.
    QSKIP("assertions are compiled out");
#endif
    // The encoder runs in a forked child because a failed assertion aborts the process; the lambda
    // captures the row's values by copy.
    const QString fatal = fatalMessageOf([=] {
        QByteArray msg;
        if (isRequest) {
            IPREncoder ipr(category, 1);
            ipr.setId(quint16(id));
            // The length field holds count minus one.
            ipr.setLength(quint16(count - 1));
            ipr.encode(msg);
        } else {
            IPSEncoder ips(category, 1);
            ips.setId(quint16(id));
            ips.setValues(QVector<int>(count, 1));
            ips.encode(msg);
        }
    });
    if (fits) {
        // A fitting message must encode with no fatal message and a normal exit.
        QCOMPARE(fatal, QString());
    } else {
        // The fatal text must hold the quoted condition and the encoder's source path, so an
        // assertion elsewhere cannot pass the row.
        QVERIFY2(fatal.contains(QString("\"%1\"").arg(isRequest ? IPR_ASSERTION : IPS_ASSERTION)), qPrintable(fatal));
        QVERIFY2(fatal.contains(isRequest ? "midi/sysex/IPREncoder" : "midi/sysex/IPSEncoder"), qPrintable(fatal));
    }
}

void TestParameterMessage::encodeAfterOtherMessages()
{
    // The size limits concern one message: earlier bytes in the array must not trip them.
    QByteArray msg(20, char(0x55));
    IPREncoder ipr(0, 3);
    ipr.setId(176);
    // Eight values of id 176, the 8-bit parameter, ask for a 16-byte reply, within the 22 allowed.
    ipr.setLength(7);
    ipr.encode(msg);
    IPSEncoder ips(30, 1);
    ips.setValues(QVector<int>(23, 'A'));
    // Twenty-three one-byte values make the largest IPS, 48 bytes, appended after 45 earlier
    // bytes; a limit counted over the whole array would trip here.
    ips.encode(msg);
    // 20 filler bytes, the 25-byte IPR and the 48-byte IPS make 93.
    QCOMPARE(msg.size(), 20 + 25 + 48);
    QCOMPARE(msg.mid(20, 25), encoded(ipr));
    QCOMPARE(msg.mid(45), encoded(ips));
}

QTEST_GUILESS_MAIN(TestParameterMessage)
#include "tst_parametermessage.moc"
