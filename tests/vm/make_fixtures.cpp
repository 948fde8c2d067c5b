// Writes the files the VM test sends to the emulated keyboard: a rhythm and a 300 KB
// multi-track recording, as this program would save them for a "Ferro-B1"; and the memory of a
// full Ferro-B1 (every area of every category occupied) for the simulator to start from.
#include "Memory.h"
#include "Model.h"
#include "data/CategoryAreas.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/RhythmDataCategory.h"
#include "data/UserRecSongDataCategory.h"
#include "file/AbstractFile.h"
#include "file/FileBytes.h"
#include "file/SampleDataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace qel::vkpr;

namespace {

// A song long enough to fill `size` bytes: the song header and seventeen tracks, track 1 full of notes.
QByteArray longSong(int size)
{
    QByteArray header("\x03\x04\x00\x01\x05", 5);
    header.append("VM LONG SONG", 12);
    header.append("\x06\x11\x09\x00\x0A\x03\x0B\x03\x0C\x00\x0F\x00\x00\x10\x00\x00", 16);
    QByteArray song("CMFF");
    file::FileBytes::appendLE32(song, header.size());
    song.append(header);
    const int trackOverhead = 17 * (12 + 3);
    for (int track = 0; track < 17; ++track) {
        QByteArray events;
        if (track == 1) {
            for (int n = 0; song.size() + events.size() + trackOverhead < size; ++n) {
                events.append(char(n ? 24 : 0));
                events.append(char(48 + (n * 7) % 36));
                events.append("\x64\x18\x00", 3);
            }
        }
        events.append("\x00\x80\x01", 3);
        song.append("TRAK");
        file::FileBytes::appendLE32(song, 0);
        file::FileBytes::appendLE32(song, events.size());
        song.append(events);
    }
    return song;
}

// Every area the simulated model has, filled with sample data as large as the keyboard takes.
bool writeFullMemory(const QString &dir)
{
    const std::optional<sim::Model> model = sim::Model::byName(QStringLiteral("Ferro-B1"));
    if (!model)
        return false;
    sim::Memory memory(*model);
    for (const data::CategoryAreas &c : data::KeyboardInfo::currentProfile()->categoryAreas()) {
        const int number = c.category->number();
        for (int i = c.firstIndex; i < c.firstIndex + c.count; ++i) {
            if (memory.hasArea(number, i))
                memory.store(number, i, file::SampleDataFiles::areaPayload(c.category, i),
                             QStringLiteral("%1 %2").arg(c.category->upperName().left(8)).arg(i + 1));
        }
    }
    QString error;
    if (memory.saveTo(dir, &error))
        return true;
    std::fprintf(stderr, "vk-vm-fixtures: cannot write the full memory: %s\n", qPrintable(error));
    return false;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vk-vm-fixtures DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path()))
        return 1;
    if (!data::KeyboardInfo::selectIdentifiedKeyboard(QStringLiteral("VK7-2-1"), QStringLiteral("Ferro-B1")))
        return 1;

    const QString rhythm = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), 2, dir);
    if (rhythm.isEmpty() || !QFile::rename(rhythm, dir.filePath(QStringLiteral("rhythm.dat"))))
        return 1;
    const QByteArray song = longSong(300 * 1024);
    const int saved = file::AbstractFile::saveReceived(data::UserRecSongDataCategory::instance(), song,
                                                        dir.filePath(QStringLiteral("mtr.dat")));
    if (saved != 0) {
        std::fprintf(stderr, "vk-vm-fixtures: cannot write the song (%d)\n", saved);
        return 1;
    }
    return writeFullMemory(dir.filePath(QStringLiteral("full-keyboard"))) ? 0 : 1;
}
