// The three simulated keyboard models and their memory layout.
#include "Model.h"

namespace qel::vkpr::sim {

namespace {

// The arguments follow CategorySpec's field order: area count, category total, largest area and
// name prefix.
CategorySpec facts(int count, qint64 total, qint64 maxArea, const char *prefix)
{
    return CategorySpec{count, total, maxArea, QString::fromLatin1(prefix)};
}

QList<qint64> backupSizes()
{
    // 56 areas: the sequencer memory, fifty 64 KiB blocks, the preset memory and four small blocks.
    QList<qint64> sizes{167932};
    for (int i = 0; i < 50; ++i)
        sizes << 65532;
    // These five sizes come after the fifty blocks, so they are areas 51 to 55.
    sizes << 131068 << 65532 << 8188 << 65532 << 8188;
    return sizes;
}

Model platform1()
{
    Model m;
    m.name = QStringLiteral("Ferro-A1");
    m.identifier = QStringLiteral("VK7-1");
    m.categories.insert(30, facts(10, 131068, 65532, "RHYTHM"));
    m.categories.insert(36, facts(10, 1638400, 327680, "SONG"));
    m.categories.insert(37, facts(5, 655360, 327680, "REC SONG"));
    m.categories.insert(38, facts(1, 327680, 327680, "LESSON"));
    m.categories.insert(45, facts(32, 32 * 4096, 4096, "REGIST"));
    m.backupAreaSizes = backupSizes();
    return m;
}

// largeRhythm chooses between the two B models. They differ only in name, identifier and the
// rhythm category: 100 areas with 524284 bytes against 50 areas with 262140.
Model platform2(bool largeRhythm)
{
    Model m;
    m.name = largeRhythm ? QStringLiteral("Ferro-B2") : QStringLiteral("Ferro-B1");
    m.identifier = largeRhythm ? QStringLiteral("VK7-2-2") : QStringLiteral("VK7-2-1");
    m.categories.insert(3, facts(100, 100 * 512, 512, "TONE"));
    m.categories.insert(30, largeRhythm ? facts(100, 524284, 65532, "RHYTHM") : facts(50, 262140, 65532, "RHYTHM"));
    m.categories.insert(35, facts(100, 262140, 16383, "PHRASE"));
    m.categories.insert(37, facts(10, 1310720, 327680, "REC SONG"));
    m.categories.insert(45, facts(128, 128 * 4096, 4096, "REGIST"));
    m.backupAreaSizes = backupSizes();
    return m;
}

}

std::optional<Model> Model::byName(const QString &nameOrIdentifier)
{
    // Surrounding whitespace is ignored, but matching is case-sensitive. " VK7-2-1 " yields
    // Ferro-B1, while "ferro-b1" yields nothing.
    const QString key = nameOrIdentifier.trimmed();
    if (key == QLatin1String("Ferro-A1") || key == QLatin1String("VK7-1"))
        return platform1();
    if (key == QLatin1String("Ferro-B1") || key == QLatin1String("VK7-2-1"))
        return platform2(false);
    if (key == QLatin1String("Ferro-B2") || key == QLatin1String("VK7-2-2"))
        return platform2(true);
    return std::nullopt;
}

QStringList Model::names()
{
    return {QStringLiteral("Ferro-A1"), QStringLiteral("Ferro-B1"), QStringLiteral("Ferro-B2")};
}

int Model::areaCount(int category) const
{
    // Category 31 is not in categories, so its count comes from the backup size list (56 entries).
    if (category == BackupCategory)
        return backupAreaSizes.size();
    // A category the model lacks yields a default CategorySpec, and so 0 areas.
    return categories.value(category).areaCount;
}

}
