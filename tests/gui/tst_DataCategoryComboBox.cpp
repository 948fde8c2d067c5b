// The category selector: "All Categories" first, the profile's listed categories, the mask the panes filter by.
#include "data/AllDataCategory.h"
#include "data/DataCategory.h"
#include "data/Profile13Info.h"
#include "data/Profile14Info.h"
#include "data/RhythmDataCategory.h"
#include "data/ToneDataCategory.h"
#include "gui/DataCategoryComboBox.h"
#include "gui_test_helper.h"

#include <QApplication>
#include <QtTest>

using namespace qel::vkpr;
using gui::DataCategoryComboBox;

// Lets QVariant hold a category pointer, so the categoryChanged arguments the spy records can be
// read back with value<>().
Q_DECLARE_METATYPE(const qel::vkpr::data::DataCategory *)

class TestDataCategoryComboBox : public QObject
{
    Q_OBJECT

private slots:
    void choiceSurvivesAProfileThatHasIt()
    {
        // QSignalSpy can record a signal argument only if its type is registered at run time;
        // without this call the spy could not store the category pointer.
        qRegisterMetaType<const data::DataCategory *>();
        // Before any profile is loaded, the box holds a single entry, selects the All singleton
        // and exposes the mask "ALL" as a dynamic property.
        DataCategoryComboBox box;
        QCOMPARE(box.count(), 1);
        QCOMPARE(box.currentCategory(), data::AllDataCategory::instance());
        QCOMPARE(box.property(data::DataCategory::categoryMaskProperty).toStringList(), QStringList{"ALL"});

        // The spy is attached before the first reload so it sees every change; only its last
        // emission is checked.
        QSignalSpy changed(&box, &DataCategoryComboBox::categoryChanged);
        box.reloadList(data::Profile14Info::instance());
        // Choosing by text keeps the test independent of where the profile places Rhythm in the
        // list.
        box.setCurrentIndex(box.findText(QStringLiteral("Rhythm")));
        QCOMPARE(changed.last().first().value<const data::DataCategory *>(), data::RhythmDataCategory::instance());
        QCOMPARE(box.property(data::DataCategory::categoryMaskProperty).toStringList(), QStringList{"RHYTHM"});

        // Platform 1 keeps rhythms: the choice stays, the panes are told again.
        box.reloadList(data::Profile13Info::instance());
        // The reload rebuilds the list but keeps the current category when the new profile also
        // lists it.
        QCOMPARE(box.currentCategory(), data::RhythmDataCategory::instance());
        QCOMPARE(box.itemText(0), QStringLiteral("All Categories"));
        QCOMPARE(box.findText(QStringLiteral("Registration")), -1);  // not listed, only its banks

        // Platform 1 has no tones: back to ALL.
        box.reloadList(data::Profile14Info::instance());
        box.setCurrentIndex(box.findText(QStringLiteral("Tone")));
        QCOMPARE(box.currentCategory(), data::ToneDataCategory::instance());
        // Profile 13 does not list Tone, so the reload falls back to All, resets the mask and
        // emits categoryChanged with All.
        box.reloadList(data::Profile13Info::instance());
        QCOMPARE(box.currentCategory(), data::AllDataCategory::instance());
        QCOMPARE(box.property(data::DataCategory::categoryMaskProperty).toStringList(), QStringList{"ALL"});
        QCOMPARE(changed.last().first().value<const data::DataCategory *>(), data::AllDataCategory::instance());
    }
};

VK_GUI_TEST_MAIN(TestDataCategoryComboBox)
#include "tst_DataCategoryComboBox.moc"
