// The compiled-in assets: icons of every category, empty-area templates, display images.
#include "app/Resources.h"

#include <QFile>
#include <QImage>
#include <QtTest>

namespace {
// An empty array on open failure makes a missing resource show up as a size mismatch.
QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads four bytes at offset as a little-endian unsigned number, e.g. bytes 74 00 00 00 give 116;
// each byte goes through quint8 first so a byte above 127 is not sign-extended. The caller must
// keep offset + 3 inside the data.
quint32 le32(const QByteArray &data, int offset)
{
    return quint32(quint8(data[offset])) | quint32(quint8(data[offset + 1])) << 8
           | quint32(quint8(data[offset + 2])) << 16 | quint32(quint8(data[offset + 3])) << 24;
}

// Counts set bits across all bytes; in a one-bit-per-pixel image this is the number of dark
// pixels.
int darkPixels(const QByteArray &image)
{
    int count = 0;
    for (char byte : image)
        count += qPopulationCount(quint8(byte));
    return count;
}
}

class TestResources : public QObject
{
    Q_OBJECT
private slots:
    // Registers the compiled-in resources before any test opens a ":/" path.
    void initTestCase() { qel::vkpr::etc::initResources(); }

    void images_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("appicon") << ":/images/appicon.png" << QSize(64, 64);
        QTest::newRow("keyboard") << ":/images/keyboard.png" << QSize(96, 32);
        QTest::newRow("kbdbig") << ":/images/kbdbig.png" << QSize(288, 96);
        // Eleven stems at two sizes add 22 rows, each named by its path.
        for (const char *stem : {"tone", "drawbar", "scale", "dsp", "rhythm", "all", "seq", "phrase", "song", "mps", "registration"}) {
            for (int size : {24, 16}) {
                const QString path = QStringLiteral(":/images/%1%2.png").arg(QLatin1String(stem)).arg(size);
                QTest::newRow(qPrintable(path)) << path << QSize(size, size);
            }
        }
    }

    void images()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
        // Only the small category icons get the coverage check; the app icon and keyboard images
        // stop after the size.
        if (size.width() > 24)
            return;
        // A category glyph, not a blank or a filled square.
        int opaque = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128;
        const int area = size.width() * size.height();
        // For 24x24 the area is 576, so opaque must be above 28 and below 518; for 16x16, above 12
        // and below 230.
        QVERIFY2(opaque > area / 20 && opaque < area * 9 / 10, qPrintable(QString::number(opaque)));
    }

    void emptyAreaTemplates()
    {
        const QByteArray rhythm = resource(":/empty_data/empty_ac7.dat");
        QCOMPARE(rhythm.size(), 116);
        // A whole rhythm image: the tag, then its own size.
        QCOMPARE(rhythm.left(4), QByteArray("AC07"));
        // The field at offset 4 equals the file's own length, here 116.
        QCOMPARE(le32(rhythm, 4), quint32(rhythm.size()));

        QCOMPARE(resource(":/empty_data/empty_mps.dat").size(), 43);

        const QByteArray sequencer = resource(":/empty_data/empty_cms.dat");
        QCOMPARE(sequencer.size(), 817);
        // Here the length field leaves out the first 8 bytes: 817 - 8 = 809.
        QCOMPARE(le32(sequencer, 4), quint32(sequencer.size() - 8));
        QCOMPARE(sequencer.mid(16, 5), QByteArray("SONG1"));  // byte 20 becomes the area's digit
        QCOMPARE(int(sequencer[30]), 0);
        // QByteArray::count counts non-overlapping matches; the template must hold exactly 16 of
        // this tag.
        QCOMPARE(sequencer.count("TRAK"), 16);
    }

    void displayImages()
    {
        for (const char *name : {"loading", "saving", "deleting"}) {
            const QByteArray image = resource(QStringLiteral(":/lcd/%1.lcd").arg(QLatin1String(name)));
            QCOMPARE(image.size(), 280);
            // Each image must show more than 100 dark pixels, so a blank file fails.
            QVERIFY(darkPixels(image) > 100);
            QVERIFY2(darkPixels(image.mid(270)) == 0, "the delete path sends only 270 bytes");
        }
        for (const char *kind : {"save", "load"}) {
            int previous = 0;
            for (int step = 0; step <= 70; ++step) {
                const QString path = QStringLiteral(":/lcd/all_%1_%2.lcd").arg(QLatin1String(kind)).arg(step);
                const QByteArray image = resource(path);
                QVERIFY2(image.size() == 280, qPrintable(path));
                // Each step's bar must not shrink, so frames 0 to 70 form a progress sequence that
                // never goes back.
                const int dark = darkPixels(image.mid(14 * 10));  // the bar below the text line
                QVERIFY2(dark >= previous, qPrintable(path));
                previous = dark;
            }
            // The first and last frames must differ, so a set of identical frames does not pass.
            QVERIFY(resource(QStringLiteral(":/lcd/all_%1_0.lcd").arg(QLatin1String(kind)))
                    != resource(QStringLiteral(":/lcd/all_%1_70.lcd").arg(QLatin1String(kind))));
        }
        // Frame 70 is the last: no frame 71 may exist.
        QVERIFY(resource(":/lcd/all_save_71.lcd").isEmpty());
    }

    void revision()
    {
        // trimmed() makes a file of only whitespace count as empty.
        QVERIFY(!resource(":/revision.txt").trimmed().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestResources)
#include "tst_Resources.moc"
