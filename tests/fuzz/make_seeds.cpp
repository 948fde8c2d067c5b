// Writes the seed inputs of every fuzz target, made from the same fixtures as the tests:
//   vk-fuzz-seeds DIR   → DIR/<target>/<name>
#include "fuzz_support.h"

#include "filetest_helper.h"
#include "small_backup_profile.h"
#include "song_helper.h"

#include "audio/WaveFormat.h"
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

// Folder every seed goes under, set by main from the command line before any generator runs;
// seed() joins the target and name onto it.
QString root;
// Count of files written so far, printed by main at the end.
int written = 0;

// Writes one seed to root/target/name. mkpath runs on every call but does nothing once the folder
// exists. A failed open or a short write ends the whole program with status 1, so a run never
// reports success with only part of the set written.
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

// Runs an encoder into an empty array so each message can be collected as a value.
QByteArray encoded(const sysex::Encoder &e)
{
    QByteArray out;
    e.encode(out);
    return out;
}

// Deterministic filler where byte i is (i*37 + seed*11) mod 256, so size 3 with seed 1 gives 11,
// 48, 85. Different seeds shift the pattern, so seeds of the same length still differ.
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
    // Four block messages with payloads of 0, 1, 7 and 203 bytes, each filled with the pattern
    // seeded by its own size. With the three messages added after them, the list holds seven
    // messages.
    for (int size : {0, 1, 7, 203}) {
        sysex::HBSEncoder hbs(30, 1, quint16(size));
        hbs.setData(pattern(size, size));
        messages << encoded(hbs);
    }
    sysex::IPSEncoder name(0, 0);
    // Sixteen values: the eight characters, then zeros filling the rest.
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
    // Each message becomes its own decoder seed, msg0 to msg6.
    const QList<QByteArray> messages = keyboardMessages();
    for (int i = 0; i < messages.size(); ++i)
        seed(QStringLiteral("sysex_decode"), QStringLiteral("msg%1").arg(i), messages.at(i));

    // Streams: the messages back to back, with real-time bytes and a running-status event between.
    QByteArray stream;
    // Each message is split after its third byte and a 0xF8 byte is inserted there. The three-byte
    // event from the hex string then follows the message.
    for (const QByteArray &m : messages)
        stream += m.left(3) + char(0xF8) + m.mid(3) + QByteArray::fromHex("903C40");
    // The two leading bytes are the framer target's settings: 0x40 gives a limit of 2 + 64*4 = 258
    // bytes, and 0x03 gives pieces of 1 + 3 = 4 bytes.
    seed(QStringLiteral("sysex_framer"), QStringLiteral("stream-small-pieces"), QByteArray::fromHex("4003") + stream);
    // 0xFF gives the largest limit, 2 + 255*4 = 1022 bytes, and 0x24 gives pieces of 1 + 36 = 37
    // bytes, the largest step the target allows.
    seed(QStringLiteral("sysex_framer"), QStringLiteral("stream-whole"), QByteArray::fromHex("FF24") + stream);

    // Sequencer events: fragments of up to 32 bytes, a note event (type 6) and an overrun.
    QByteArray events;
    // Each event is one length byte followed by up to 32 bytes of a message, so the message with
    // the 203-byte payload spans several events.
    for (const QByteArray &m : messages) {
        for (int at = 0; at < m.size(); at += 32) {
            const QByteArray piece = m.mid(at, 32);
            events += char(piece.size()) + piece;
        }
    }
    seed(QStringLiteral("alsa_sysex"), QStringLiteral("fragments"), events);
    // The stream is cut at the fixed byte positions 40 and 120, and extra bytes are spliced in
    // there wherever those positions fall among the events.
    seed(QStringLiteral("alsa_sysex"), QStringLiteral("interrupted"),
         events.left(40) + char(0xC0 + 6) + events.mid(40, 80) + char(0xFF) + events.mid(120));
}

void fileSeeds()
{
    const QList<data::DataCategory *> categories = filetest::allCategories();
    const QList<filetest::Keyboard> keyboards = filetest::selectedKeyboards();
    // The category and keyboard indexes go in as the first two bytes. The userfile target takes
    // those modulo the list sizes, so each seed selects the same pair it was made with.
    for (int c = 0; c < categories.size(); ++c) {
        data::DataCategory *category = categories.at(c);
        // The backup is skipped here, as the userfile target also rejects it; it gets seeds of its
        // own further down.
        if (category == data::AllDataCategory::instance())
            continue;
        for (int k = 0; k < keyboards.size(); ++k) {
            // Lives for one keyboard's iteration, so it spans the fileBytes call that makes that
            // keyboard's sample.
            filetest::CurrentKeyboard current(keyboards.at(k).profile, keyboards.at(k).model);
            const QByteArray bytes = file::SampleDataFiles::fileBytes(category, 0);
            // Large songs add nothing a small file does not reach.
            if (bytes.isEmpty() || bytes.size() > 8192)
                continue;
            // The seed name is the category's upper name without spaces, a dash, and the keyboard
            // label.
            seed(QStringLiteral("userfile"), QStringLiteral("%1-%2").arg(category->upperName().remove(QLatin1Char(' ')), keyboards.at(k).label),
                 QByteArray(1, char(c)) + char(k) + bytes);
        }
    }
    // Kept alive to the end of the function, so it spans both backup samples. Its profile has
    // three small areas of 96, 40 and 24 bytes.
    filetest::CurrentKeyboard small(fuzzing::SmallBackupProfile::instance(), QStringLiteral("Ferro-B1"));
    for (int i = 0; i < 2; ++i)
        seed(QStringLiteral("backupfile"), QStringLiteral("backup%1").arg(i),
             file::SampleDataFiles::fileBytes(data::AllDataCategory::instance(), i));
}

// Four bytes, least significant first.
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
    // Three 32-bit values overwrite bytes 70 to 81 of the otherwise zeroed 90-byte header.
    QByteArray header(90, '\0');
    header.replace(70, 12, le32(0x21) + le32(0x1234) + le32(0xABCD));
    QByteArray body;
    // Four leading body bytes, the last of which is the track count.
    body.append(char(4)).append(char(2)).append(char(1)).append(char(tracks));
    const QByteArray settings = QByteArray::fromHex("01020540281464");
    const QByteArray notes = QByteArray::fromHex("00903C646080 3C000090 40508001 804000");
    // Each track record is its index byte, the 7 settings bytes, a 32-bit length and the 17 note
    // bytes, 29 bytes in all; fromHex skips the spaces in the hex string.
    for (int t = 0; t < tracks; ++t)
        body += char(t) + settings + le32(uint32_t(notes.size())) + notes;
    // The chunk length counts the body only. For one track the body is 4 + 29 = 33 bytes, and the
    // file is 90 + 4 + 4 + 33 = 131 bytes.
    return header + "CMLF" + le32(uint32_t(body.size())) + body;
}

void songSeeds()
{
    const QByteArray notes = ev(0, {0x90, 60, 100}) + ev(96, {60, 0}) + ev(0, {0x91, 64, 90}) + ev(48, {0x81, 64, 0});
    const QByteArray settings = meta(0, 0x51, QByteArray::fromHex("07A120")) + meta(0, 0x58, QByteArray::fromHex("04021808"))
        + ev(0, {0xB0, 7, 100}) + ev(0, {0xC0, 5}) + songtest::sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7});
    // Three files: format 0 with settings and notes on one track; format 1 at 480 ticks with them
    // split across tracks, the third track adding an event before the notes; and a single track
    // that opens with a meta event of type 3.
    seed(QStringLiteral("smf"), QStringLiteral("format0"), smf(0, 96, {settings + notes}));
    seed(QStringLiteral("smf"), QStringLiteral("format1"), smf(1, 480, {settings, notes, ev(10, {0xE2, 0, 64}) + notes}));
    seed(QStringLiteral("smf"), QStringLiteral("name"), smf(0, 96, {meta(0, 0x03, "Tune") + notes}));
    seed(QStringLiteral("oldersong"), QStringLiteral("one-track"), olderSong(1));
    seed(QStringLiteral("oldersong"), QStringLiteral("three-tracks"), olderSong(3));
}

// A package of a few small files of the second platform, and its index alone.
void packageSeeds()
{
    // Made current with index 2 of the selected keyboards for the whole function, spanning both
    // the sample writes and the package save.
    filetest::CurrentKeyboard current(filetest::selectedKeyboards().at(2).profile, filetest::selectedKeyboards().at(2).model);
    QTemporaryDir dir;
    file::PackageFile package;
    package.modelName = QStringLiteral("Ferro-B1");
    const QList<data::DataCategory *> categories = filetest::allCategories();
    // Counts up for each chosen category, so the three get areas 0, 1 and 2 in the order
    // allCategories lists them.
    int area = 0;
    for (data::DataCategory *category : categories) {
        if (category->upperName() == QLatin1String("TONE") || category->upperName() == QLatin1String("RHYTHM")
            || category->upperName() == QLatin1String("REGISTRATION")) {
            // Each sample is written into the temporary folder, and the package element refers to
            // that path.
            const QString sample = file::SampleDataFiles::write(category, area, QDir(dir.path()));
            package.setElement(category->upperName(), area++, sample);
        }
    }
    const QString path = dir.filePath(QStringLiteral("seed.PK7"));
    QFile saved(path);
    // The package is saved to disk and read back as bytes. Failing either step ends the program
    // with status 1, as seed() does.
    if (!package.save(path) || !saved.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot write a package: %s\n", qPrintable(package.errorString()));
        std::exit(1);
    }
    seed(QStringLiteral("package"), QStringLiteral("three-categories"), saved.readAll());

    file::PackageIndex index;
    index.modelName = QStringLiteral("Ferro-B1");
    // RHYTHM has three slots with the middle one empty, so the seed covers a gap; TONE has one
    // slot.
    index.lines = {{QStringLiteral("RHYTHM"), {{QStringLiteral("0.AC7"), QStringLiteral("Bossa")}, {}, {QStringLiteral("2.AC7"), QStringLiteral("Waltz")}}},
                   {QStringLiteral("TONE"), {{QStringLiteral("0.TN7"), QStringLiteral("Piano")}}}};
    seed(QStringLiteral("package_index"), QStringLiteral("two-categories"), index.toBytes());
}

// Like le32 but with a width of any number of bytes, least significant first.
QByteArray le(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// WAV files of the depths and layouts the reader takes: canonical ones, an extensible header, and
// an odd-sized chunk before the data with and without its pad byte.
void wavSeeds()
{
    struct Plain
    {
        const char *name;
        quint32 rate;
        quint16 bits, channels;
        int frames;
    };
    for (const Plain &p : {Plain{"stereo-16-44100", 44100, 16, 2, 40}, Plain{"mono-8-22050", 22050, 8, 1, 60},
                           Plain{"mono-24-48000", 48000, 24, 1, 30}, Plain{"stereo-32-42819", 42819, 32, 2, 20}}) {
        // The sample byte count is frames times channels times whole bytes per sample: 40*2*2 =
        // 160 for the first file and 30*1*3 = 90 for the 24-bit one.
        const QByteArray samples = pattern(p.frames * p.channels * ((p.bits + 7) / 8), p.frames);
        seed(QStringLiteral("wav"), QString::fromLatin1(p.name),
             audio::WaveFormat::canonicalHeader(quint32(samples.size()), p.rate, p.bits, p.channels) + samples);
    }
    const QByteArray data = pattern(64, 5);
    // Format tag 0xFFFE, 2 channels, 44100 Hz, a byte rate of 44100*4, block 4, 16 bits and an
    // extension of 22 bytes. Then come 16 valid bits, a channel mask and 16 bytes of subformat, 40
    // bytes in all.
    const QByteArray extensible = le(0xFFFE, 2) + le(2, 2) + le(44100, 4) + le(44100 * 4, 4) + le(4, 2) + le(16, 2) + le(22, 2)
        + le(16, 2) + le(3, 4) + le(1, 2) + QByteArray::fromHex("000000001000800000aa00389b71");
    QByteArray body = "WAVE" + QByteArray("fmt ") + le(quint32(extensible.size()), 4) + extensible;
    body += "data" + le(quint32(data.size()), 4) + data;
    // Every size field is taken from the actual byte counts, so the RIFF size covers everything
    // after its own size field.
    seed(QStringLiteral("wav"), QStringLiteral("extensible"), "RIFF" + le(quint32(body.size()), 4) + body);
    // A plain 16-byte PCM format chunk: 1 channel at 8000 Hz, a byte rate of 8000*2 = 16000, block
    // 2, 16 bits.
    const QByteArray fmt = QByteArray("fmt ") + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2);
    for (bool pad : {false, true}) {
        // A 3-byte chunk is odd-sized, and RIFF expects a pad byte after it. The padded seed has
        // that byte; the other puts the data chunk straight after the third content byte.
        const QByteArray odd = "LIST" + le(3, 4) + "abc" + (pad ? QByteArray(1, '\0') : QByteArray());
        const QByteArray content = "WAVE" + fmt + odd + "data" + le(quint32(data.size()), 4) + data;
        seed(QStringLiteral("wav"), pad ? QStringLiteral("odd-chunk-padded") : QStringLiteral("odd-chunk"),
             "RIFF" + le(quint32(content.size()), 4) + content);
    }
}

// Card catalogues: Rec/Play and play-only entries, each trailer form, and no trailer at all.
void cardCatalogueSeeds()
{
    // Builds a 32-byte record: the name at 0, the suffix at 8, a kind byte at 11, then size at 12
    // and seconds at 16 (both 32-bit, least significant first), and display text from 20. Any
    // field shorter than its room stays zero-filled.
    const auto entry = [](const QByteArray &name, const QByteArray &suffix, int kind, quint32 size, quint32 seconds,
                          const QByteArray &display) {
        QByteArray r(32, '\0');
        r.replace(0, name.size(), name);
        r.replace(8, suffix.size(), suffix);
        r[11] = char(kind);
        r.replace(12, 4, le(size, 4));
        r.replace(16, 4, le(seconds, 4));
        r.replace(20, display.size(), display);
        return r;
    };
    // A 32-byte record that is all zero except a flag byte at 20 and a number at 21.
    const auto trailer = [](int flag, int number) {
        QByteArray r(32, '\0');
        r[20] = char(flag);
        r[21] = char(number);
        return r;
    };
    const QByteArray rec = entry("REC00001", "WAV", 0, 176400, 1, "Take 1      ");
    const QByteArray play = entry("_ABCDEF0", "WV7", 2, 88200, 0, "Loop        ");
    const QByteArray slow = entry("_ABCDEF1", "WV7", 1, 171276, 2, "Loop(2)     ");
    // The trailer's number matches the three entries before it.
    seed(QStringLiteral("cardcatalogue"), QStringLiteral("mixed"), rec + play + slow + trailer(0, 3));
    seed(QStringLiteral("cardcatalogue"), QStringLiteral("cleared-trailer"), play + trailer(255, 255));
    seed(QStringLiteral("cardcatalogue"), QStringLiteral("no-trailer"), rec + play);
    // A one-character name, suffix and display leave most of each field zero.
    seed(QStringLiteral("cardcatalogue"), QStringLiteral("short-names"), entry("A", "W", 2, 10, 0, "A") + trailer(0, 0));
}

}

int main(int argc, char **argv)
{
    // Exactly one argument, the output folder, is accepted; anything else prints the usage and
    // returns 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: vk-fuzz-seeds DIR\n");
        return 2;
    }
    // Started once, before root is set and before any generator runs.
    fuzzing::startApplication();
    root = QString::fromLocal8Bit(argv[1]);
    sysexSeeds();
    fileSeeds();
    songSeeds();
    packageSeeds();
    wavSeeds();
    cardCatalogueSeeds();
    std::printf("%d seeds written under %s\n", written, argv[1]);
    return 0;
}
