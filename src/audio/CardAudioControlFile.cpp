// Catalogue records, entry operations and the protected save.
#include "audio/CardAudioControlFile.h"

#include "audio/CardFileAttributes.h"
#include "audio/WaveFormat.h"
#include "file/FileResult.h"

#include <QFileInfo>
#include <QtEndian>

namespace qel::vkpr::file {

namespace {

// Record layout: name in bytes 0–7, suffix in 8–10, kind at 11, little-endian 32-bit data size at
// 12 and seconds at 16, display name in 20–31; a trailer record reuses bytes 20 and 21.
constexpr int NameLength = 8;
constexpr int SuffixLength = 3;
constexpr int DisplayLength = 12;
constexpr int TrailerFlagAt = 20;
constexpr int TrailerNumberAt = 21;

// Latin-1 both ways: a name the keyboard wrote with bytes above 0x7F comes back unchanged when the
// catalogue is saved (read as UTF-8 they turned into replacement characters, then into "?").
QString textUpToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

// Only trailing whitespace goes, unlike QString::trimmed(); display names are stored padded with
// spaces to 12.
QString trimmedRight(const QString &s)
{
    int end = s.size();
    while (end > 0 && s.at(end - 1).isSpace())
        --end;
    return s.left(end);
}

// Every byte but 20 and 21 is zero, and those hold flag 0 with a number from 0 to 99, or 255 and
// 255; flag 0 with number 120 is not a trailer.
bool isTrailer(const QByteArray &r)
{
    for (int i = 0; i < CardAudioControlFile::RecordSize; ++i) {
        if (i != TrailerFlagAt && i != TrailerNumberAt && r.at(i) != 0)
            return false;
    }
    const int flag = quint8(r.at(TrailerFlagAt));
    const int number = quint8(r.at(TrailerNumberAt));
    return (flag == 0 && number < 100) || (flag == 255 && number == 255);
}

}

bool CardAudioControlFile::Entry::isValid() const
{
    return name.size() <= NameLength && suffix.size() <= SuffixLength && displayName.size() <= DisplayLength
        && kind >= RecPlay && kind <= PlayOnly44100;
}

CardAudioControlFile::CardAudioControlFile() = default;

CardAudioControlFile::CardAudioControlFile(const QDir &cardFolder) : dir(cardFolder) {}

QDir CardAudioControlFile::cardFolder(const QString &sdCardDirectory)
{
    return QDir(QDir(sdCardDirectory).filePath(folderName()));
}

QString CardAudioControlFile::path() const
{
    return dir.filePath(fileName());
}

void CardAudioControlFile::clear()
{
    list.clear();
    tail = Trailer();
}

// A size that is not a whole number of records gives FormatError with an empty list. Records after
// the trailer are not read, and without a trailer the loop ends and tail keeps its previous value.
// An invalid entry stops parsing with FormatError, keeping the entries before it.
int CardAudioControlFile::parse(const QByteArray &bytes)
{
    list.clear();
    if (bytes.size() % RecordSize != 0)
        return FileResult::FormatError;
    for (int at = 0; at < bytes.size(); at += RecordSize) {
        const QByteArray r = bytes.mid(at, RecordSize);
        if (isTrailer(r)) {
            const int flag = quint8(r.at(TrailerFlagAt));
            tail.flag = flag;
            tail.number = flag == 0 ? quint8(r.at(TrailerNumberAt)) : 0;
            return FileResult::Success;
        }
        Entry e;
        e.name = textUpToZero(r.left(NameLength));
        e.suffix = textUpToZero(r.mid(NameLength, SuffixLength));
        e.kind = quint8(r.at(11));
        e.dataSize = qFromLittleEndian<qint32>(r.constData() + 12);
        e.seconds = qFromLittleEndian<qint32>(r.constData() + 16);
        // Padding spaces stay part of displayName; comparisons trim them.
        e.displayName = textUpToZero(r.mid(20, DisplayLength));
        if (!e.isValid())
            return FileResult::FormatError;
        list.append(e);
    }
    return FileResult::Success;
}

int CardAudioControlFile::serialise(QByteArray &out)
{
    out.clear();
    for (const Entry &e : qAsConst(list)) {
        // Invalid entries are dropped silently, so append() needs no check of its own.
        if (!e.isValid())
            continue;
        QByteArray r(RecordSize, '\0');
        // toLatin1() mirrors textUpToZero's fromLatin1(), so bytes above 0x7F come back as read;
        // characters outside Latin-1 become '?'.
        r.replace(0, e.name.size(), e.name.toLatin1());
        r.replace(NameLength, e.suffix.size(), e.suffix.toLatin1());
        r[11] = char(e.kind);
        qToLittleEndian<qint32>(e.dataSize, r.data() + 12);
        qToLittleEndian<qint32>(e.seconds, r.data() + 16);
        // Cut or space-padded to 12 characters: "Piano" becomes "Piano" plus seven spaces.
        const QByteArray display = e.displayName.leftJustified(DisplayLength, QLatin1Char(' '), true).toLatin1();
        r.replace(20, DisplayLength, display);
        out += r;
    }
    // A trailer is always appended, so an empty list serialises to a single record.
    QByteArray trailer(RecordSize, '\0');
    if (tail.flag == 0)
        trailer[TrailerNumberAt] = char(tail.number);
    out += trailer;
    return FileResult::Success;
}

bool CardAudioControlFile::isValid()
{
    for (const Entry &e : qAsConst(list)) {
        if (!e.isValid())
            return false;
    }
    return true;
}

int CardAudioControlFile::load()
{
    return AbstractFile::load(path());
}

int CardAudioControlFile::save()
{
    const QString file = path();
    if (QFileInfo::exists(file))
        audio::CardFileAttributes::makeWritable(file);
    const int result = AbstractFile::replace(file);
    // The new catalogue, or the old one that stayed, is protected again.
    if (QFileInfo::exists(file))
        audio::CardFileAttributes::protect(file);
    return result;
}

int CardAudioControlFile::count(bool playOnly) const
{
    int n = 0;
    // The bool adds as 0 or 1.
    for (const Entry &e : list)
        n += e.isPlayOnly() == playOnly;
    return n;
}

// n counts only entries of the chosen kind: in [RecPlay, PlayOnly, RecPlay, PlayOnly],
// indexOf(true, 1) is 3 and indexOf(true, 2) is -1.
int CardAudioControlFile::indexOf(bool playOnly, int n) const
{
    if (n < 0)
        return -1;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isPlayOnly() == playOnly && n-- == 0)
            return i;
    }
    return -1;
}

const CardAudioControlFile::Entry *CardAudioControlFile::playOnlyEntry(int n) const
{
    const int i = indexOf(true, n);
    // The pointer points into list and holds only until the list is next changed.
    return i < 0 ? nullptr : &list.at(i);
}

const CardAudioControlFile::Entry *CardAudioControlFile::recPlayEntry(int n) const
{
    const int i = indexOf(false, n);
    return i < 0 ? nullptr : &list.at(i);
}

void CardAudioControlFile::append(const Entry &entry)
{
    list.append(entry);
}

bool CardAudioControlFile::replacePlayOnly(int n, const Entry &entry)
{
    const int i = indexOf(true, n);
    if (i < 0)
        return false;
    list[i] = entry;
    return true;
}

bool CardAudioControlFile::removePlayOnly(int n)
{
    const int i = indexOf(true, n);
    if (i < 0)
        return false;
    list.removeAt(i);
    return true;
}

QString CardAudioControlFile::uniqueDisplayName(const QString &wanted) const
{
    // Stored names carry trailing spaces, so both sides are compared right-trimmed.
    const auto taken = [&](const QString &candidate) {
        for (const Entry &e : list) {
            if (trimmedRight(e.displayName) == trimmedRight(candidate))
                return true;
        }
        return false;
    };
    const QString base = wanted.trimmed();
    if (!taken(base))
        return base;
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral("(%1)").arg(n);
        // If "Piano" is taken the result is "Piano(2)"; a 12-character "LongerName12" becomes
        // "LongerNam(2)", keeping the total within 12. The loop ends because the list is finite.
        const QString candidate = base.left(qMax(0, DisplayLength - suffix.size())) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

CardAudioControlFile::Entry CardAudioControlFile::entryFor(const QString &cardFileName, const audio::WaveFormat &format,
                                                           const QString &sourcePath) const
{
    const QFileInfo card(cardFileName);
    Entry e;
    // For "take1.wav" the name is "take1" and the suffix "wav"; a base longer than 8 characters
    // makes the entry invalid, and serialise() skips it.
    e.name = card.completeBaseName();
    e.suffix = card.suffix();
    // Only these two exact rates give a play-only kind; every other rate is RecPlay.
    e.kind = format.sampleRate == 42819 ? PlayOnly42819 : format.sampleRate == 44100 ? PlayOnly44100 : RecPlay;
    e.dataSize = qint32(format.dataSize);
    e.seconds = qint32(format.seconds());
    e.displayName = displayNameFor(sourcePath).leftJustified(DisplayLength, QLatin1Char(' '), true);
    return e;
}

QString CardAudioControlFile::displayNameFor(const QString &sourcePath) const
{
    QString display = QFileInfo(sourcePath).completeBaseName();
    for (QChar &c : display) {
        // Anything outside printable ASCII becomes '_': "Piano é" gives "Piano _".
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            c = QLatin1Char('_');
    }
    // Cut to 12 before the uniqueness check, which may cut further to fit a "(n)" suffix.
    return uniqueDisplayName(display.left(DisplayLength));
}

}
