// The order in which the computer panes list file names: a leading number counts as a number.
#include "file/FileNameOrder.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace qel::vkpr::file {

namespace {

// Digits at the start of a name, leading zeros removed ("0" and "000" give an empty string).
bool leadingNumber(const QString &name, QString &digits)
{
    static const QRegularExpression number(QStringLiteral("\\A([0-9]+)"));
    const QRegularExpressionMatch m = number.match(name);
    if (!m.hasMatch())
        return false;
    digits = m.captured(1);
    int zeros = 0;
    while (zeros < digits.size() && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    digits.remove(0, zeros);
    return true;
}

// Two digit strings without leading zeros; equal lengths are compared 16 digits (one 64-bit
// integer) at a time so that numbers of any length order correctly.
int compareNumbers(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    constexpr int chunk = 16;
    for (int at = 0; at < a.size(); at += chunk) {
        const qulonglong x = a.mid(at, chunk).toULongLong();
        const qulonglong y = b.mid(at, chunk).toULongLong();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

}

int FileNameOrder::compare(const QString &a, const QString &b)
{
    QString numberA;
    QString numberB;
    if (leadingNumber(a, numberA) && leadingNumber(b, numberB)) {
        const int byNumber = compareNumbers(numberA, numberB);
        if (byNumber != 0)
            return byNumber;
    }
    const QFileInfo infoA(a);
    const QFileInfo infoB(b);
    const int byBase = QString::localeAwareCompare(infoA.baseName(), infoB.baseName());
    if (byBase != 0)
        return sign(byBase);
    return sign(QString::localeAwareCompare(infoA.completeSuffix().toUpper(), infoB.completeSuffix().toUpper()));
}

}
