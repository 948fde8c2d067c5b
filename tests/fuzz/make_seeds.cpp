// Writes the seed inputs of every fuzz target, made from the same fixtures as the tests:
//   vk-fuzz-seeds DIR   → DIR/<target>/<name>
#include "fuzz_support.h"

#include "filetest_helper.h"
#include "small_backup_profile.h"
#include "song_helper.h"

#include "data/AllDataCategory.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/PackageFile.h"
#include "file/PackageIndex.h"
#include "file/SampleDataFiles.h"
#include "midi/sysex/ACKEncoder.h"
#include "midi/sysex/HBSEncoder.h"
#include "midi/sysex/IPSEncoder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace qel::vkpr;
using namespace songtest;

namespace {

QString root;
int written = 0;

void seed(const QString &target, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(root + QLatin1Char('/') + target);
    QFile f(root + QLatin1Char('/') + target + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
    ++written;
}

QByteArray encoded(const sysex::Encoder &e)
{
    QByteArray out;
    e.encode(out);
    return out;
}

QByteArray pattern(int size, int seed)
{
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out.append(char((i * 37 + seed * 11) & 0xFF));
    return out;
}

QList<QByteArray> keyboardMessages()
{
    QList<QByteArray> messages;
    for (int size : {0, 1, 7, 203}) {
        sysex::HBSEncoder hbs(30, 1, quint16(size));
        hbs.setData(pattern(size, size));
        messages << encoded(hbs);
    }
    sysex::IPSEncoder name(0, 0);
    name.setValues({'F', 'e', 'r', 'r', 'o', '-', 'B', '1', 0, 0, 0, 0, 0, 0, 0, 0});
    messages << encoded(name);
    sysex::IPSEncoder size(30, 1);
    size.setArea(3);
    size.setId(174);
    size.setValue(4500);
    messages << encoded(size);
    messages << encoded(sysex::ACKEncoder(30, 1, 2));
    return messages;
}

void sysexSeeds()
{
    const QList<QByteArray> messages = keyboardMessages();
    for (int i = 0; i < messages.size(); ++i)
        seed(QStringLiteral("sysex_decode"), QStringLiteral("msg%1").arg(i), messages.at(i));

    // Streams: the messages back to back, with real-time bytes and a running-status event between.
    QByteArray stream;
    for (const QByteArray &m : messages)
        stream += m.left(3) + char(0xF8) + m.mid(3) + QByteArray::fromHex("903C40");
    seed(QStringLiteral("sysex_framer"), QStringLiteral("stream-small-pieces"), QByteArray::fromHex("4003") + stream);
    seed(QStringLiteral("sysex_framer"), QStringLiteral("stream-whole"), QByteArray::fromHex("FF24") + stream);

    // Sequencer events: fragments of up to 32 bytes, a note event (type 6) and an overrun.
    QByteArray events;
    for (const QByteArray &m : messages) {
        for (int at = 0; at < m.size(); at += 32) {
            const QByteArray piece = m.mid(at, 32);
            events += char(piece.size()) + piece;
        }
    }
    seed(QStringLiteral("alsa_sysex"), QStringLiteral("fragments"), events);
    seed(QStringLiteral("alsa_sysex"), QStringLiteral("interrupted"),
         events.left(40) + char(0xC0 + 6) + events.mid(40, 80) + char(0xFF) + events.mid(120));
}

void fileSeeds()
{
    const QList<data::DataCategory *> categories = filetest::allCategories();
    const QList<filetest::Keyboard> keyboards = filetest::selectedKeyboards();
    for (int c = 0; c < categories.size(); ++c) {
        data::DataCategory *category = categories.at(c);
        if (category == data::AllDataCategory::instance())
            continue;
        for (int k = 0; k < keyboards.size(); ++k) {
            filetest::CurrentKeyboard current(keyboards.at(k).profile, keyboards.at(k).model);
            const QByteArray bytes = file::SampleDataFiles::fileBytes(category, 0);
            // Large songs add nothing a small file does not reach.
            if (bytes.isEmpty() || bytes.size() > 8192)
                continue;
            seed(QStringLiteral("userfile"), QStringLiteral("%1-%2").arg(category->upperName().remove(QLatin1Char(' ')), keyboards.at(k).label),
                 QByteArray(1, char(c)) + char(k) + bytes);
        }
    }
    filetest::CurrentKeyboard small(fuzzing::SmallBackupProfile::instance(), QStringLiteral("Ferro-B1"));
    for (int i = 0; i < 2; ++i)
        seed(QStringLiteral("backupfile"), QStringLiteral("backup%1").arg(i),
             file::SampleDataFiles::fileBytes(data::AllDataCategory::instance(), i));
}

QByteArray le32(uint32_t v)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char(v >> (8 * i)));
    return out;
}

// An older song file: a 90-byte header, then "CMLF" with the settings and one record per track.
QByteArray olderSong(int tracks)
{
    QByteArray header(90, '\0');
    header.replace(70, 12, le32(0x21) + le32(0x1234) + le32(0xABCD));
    QByteArray body;
    body.append(char(4)).append(char(2)).append(char(1)).append(char(tracks));
    const QByteArray settings = QByteArray::fromHex("01020540281464");
    const QByteArray notes = QByteArray::fromHex("00903C646080 3C000090 40508001 804000");
    for (int t = 0; t < tracks; ++t)
        body += char(t) + settings + le32(uint32_t(notes.size())) + notes;
    return header + "CMLF" + le32(uint32_t(body.size())) + body;
}

void songSeeds()
{
    const QByteArray notes = ev(0, {0x90, 60, 100}) + ev(96, {60, 0}) + ev(0, {0x91, 64, 90}) + ev(48, {0x81, 64, 0});
    const QByteArray settings = meta(0, 0x51, QByteArray::fromHex("07A120")) + meta(0, 0x58, QByteArray::fromHex("04021808"))
        + ev(0, {0xB0, 7, 100}) + ev(0, {0xC0, 5}) + songtest::sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7});
    seed(QStringLiteral("smf"), QStringLiteral("format0"), smf(0, 96, {settings + notes}));
    seed(QStringLiteral("smf"), QStringLiteral("format1"), smf(1, 480, {settings, notes, ev(10, {0xE2, 0, 64}) + notes}));
    seed(QStringLiteral("smf"), QStringLiteral("name"), smf(0, 96, {meta(0, 0x03, "Tune") + notes}));
    seed(QStringLiteral("oldersong"), QStringLiteral("one-track"), olderSong(1));
    seed(QStringLiteral("oldersong"), QStringLiteral("three-tracks"), olderSong(3));
}

// A package of a few small files of the second platform, and its index alone.
void packageSeeds()
{
    filetest::CurrentKeyboard current(filetest::selectedKeyboards().at(2).profile, filetest::selectedKeyboards().at(2).model);
    QTemporaryDir dir;
    file::PackageFile package;
    package.modelName = QStringLiteral("Ferro-B1");
    const QList<data::DataCategory *> categories = filetest::allCategories();
    int area = 0;
    for (data::DataCategory *category : categories) {
        if (category->upperName() == QLatin1String("TONE") || category->upperName() == QLatin1String("RHYTHM")
            || category->upperName() == QLatin1String("REGISTRATION")) {
            const QString sample = file::SampleDataFiles::write(category, area, QDir(dir.path()));
            package.setElement(category->upperName(), area++, sample);
        }
    }
    const QString path = dir.filePath(QStringLiteral("seed.PK7"));
    QFile saved(path);
    if (!package.save(path) || !saved.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot write a package: %s\n", qPrintable(package.errorString()));
        std::exit(1);
    }
    seed(QStringLiteral("package"), QStringLiteral("three-categories"), saved.readAll());

    file::PackageIndex index;
    index.modelName = QStringLiteral("Ferro-B1");
    index.lines = {{QStringLiteral("RHYTHM"), {{QStringLiteral("0.AC7"), QStringLiteral("Bossa")}, {}, {QStringLiteral("2.AC7"), QStringLiteral("Waltz")}}},
                   {QStringLiteral("TONE"), {{QStringLiteral("0.TN7"), QStringLiteral("Piano")}}}};
    seed(QStringLiteral("package_index"), QStringLiteral("two-categories"), index.toBytes());
}

}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vk-fuzz-seeds DIR\n");
        return 2;
    }
    fuzzing::startApplication();
    root = QString::fromLocal8Bit(argv[1]);
    sysexSeeds();
    fileSeeds();
    songSeeds();
    packageSeeds();
    std::printf("%d seeds written under %s\n", written, argv[1]);
    return 0;
}
