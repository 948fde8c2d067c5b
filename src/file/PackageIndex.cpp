// The index of a package archive.
#include "file/PackageIndex.h"

#include <QCoreApplication>
#include <QStringList>

namespace qel::vkpr::file {

const char *const PackageIndex::entryName = "package.dat";
const char *const PackageIndex::headerLine = "ORVEN QEL VAULTKEEPER PACKAGE FILE";

namespace {

bool refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

}

QByteArray PackageIndex::toBytes() const
{
    // For area names "Hi" and an empty area, a line reads "VOICE:0.syx:4869::". Names are written
    // as hexadecimal UTF-8, so a colon or newline in a name cannot break the format.
    QString text = QLatin1String(headerLine) + QLatin1Char('\n');
    text += QStringLiteral("VERSION:1\n");
    text += QStringLiteral("MODELNAME:") + modelName + QLatin1Char('\n');
    for (const Line &line : lines) {
        text += line.key;
        for (const Area &area : line.areas)
            text += QLatin1Char(':') + area.entryName + QLatin1Char(':')
                + QString::fromLatin1(area.name.toUtf8().toHex());
        text += QLatin1Char('\n');
    }
    return text.toLocal8Bit();
}

bool PackageIndex::parse(const QByteArray &bytes, PackageIndex &index, QString *why)
{
    QStringList lines;
    // The final "\n" that toBytes() writes leaves an empty last piece, which ends the reading like
    // any other empty line.
    for (const QByteArray &raw : bytes.split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            break;
        lines << QString::fromLocal8Bit(line);
    }
    if (lines.size() < 3)
        return refuse(why, QCoreApplication::translate("PackageIndex", "the index is incomplete"));
    if (lines.at(0) != QLatin1String(headerLine))
        return refuse(why, QCoreApplication::translate("PackageIndex", "the index does not begin as a package index does"));
    const QStringList version = lines.at(1).split(QLatin1Char(':'));
    // The version line must split into exactly two fields on ':'; the model line is checked the
    // same way, so a model name can never contain ':'.
    if (version.size() != 2 || version.at(0) != QLatin1String("VERSION") || version.at(1) != QLatin1String("1"))
        return refuse(why, QCoreApplication::translate("PackageIndex", "the package is of a version this program does not read"));
    const QStringList model = lines.at(2).split(QLatin1Char(':'));
    // A name of blanks alone (a stray "\r" included) names no model any keyboard would match.
    if (model.size() != 2 || model.at(0) != QLatin1String("MODELNAME") || model.at(1).trimmed().isEmpty())
        return refuse(why, QCoreApplication::translate("PackageIndex", "the index names no keyboard model"));

    PackageIndex parsed;
    parsed.modelName = model.at(1);
    for (int i = 3; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char(':'));
        // No category has a blank key; kept, it could be written back as the empty line that ends
        // an index.
        if (fields.size() % 2 == 0 || fields.at(0).trimmed().isEmpty())
            continue;
        Line line;
        line.key = fields.at(0);
        for (int f = 1; f + 1 < fields.size(); f += 2)
            line.areas << Area{fields.at(f), QString::fromUtf8(QByteArray::fromHex(fields.at(f + 1).toLatin1()))};
        parsed.lines << line;
    }
    // The result is assigned only on success, so a refused index leaves `index` untouched.
    index = parsed;
    return true;
}

}
