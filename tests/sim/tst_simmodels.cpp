// The simulated models hold the areas the program's keyboard profiles expect of them.
#include "Model.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"

#include <QtTest>

using namespace qel::vkpr;

class SimModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithProfile_data();
    void agreesWithProfile();
};

void SimModelsTest::agreesWithProfile_data()
{
    QTest::addColumn<QString>("model");
    for (const QString &m : sim::Model::names())
        QTest::newRow(qPrintable(m)) << m;
}

void SimModelsTest::agreesWithProfile()
{
    QFETCH(QString, model);
    const sim::Model m = *sim::Model::byName(model);
    QString identifier = m.identifier;
    const data::KeyboardInfo *profile = data::KeyboardInfo::profileForIdentifier(identifier);
    QVERIFY(profile);
    QCOMPARE(profile->modelName().trimmed(), m.name);

    // Group categories (banks, sets) share their number with the member category; the keyboard
    // sees the member areas, the largest range of that number.
    QMap<int, int> expected;
    for (const data::CategoryAreas &c : profile->categoryAreas()) {
        int &areas = expected[c.category->number()];
        areas = qMax(areas, c.firstIndex + c.count);
    }
    QMap<int, int> simulated;
    for (auto it = m.categories.cbegin(); it != m.categories.cend(); ++it)
        simulated.insert(it.key(), it.value().areaCount);
    QCOMPARE(simulated, expected);

    QList<qint64> sizes;
    for (int s : profile->backupAreaSizes())
        sizes << s;
    QCOMPARE(m.backupAreaSizes, sizes);
}

QTEST_GUILESS_MAIN(SimModelsTest)
#include "tst_simmodels.moc"
