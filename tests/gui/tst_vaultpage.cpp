// The Vault page against the simulated keyboard on the virtual bus: a snapshot, three changes on
// the keyboard, the page's comparison with the keyboard now naming exactly those three, and an area
// dragged from the opened first snapshot onto the page's keyboard pane coming back byte for byte.
#include "gui_test_helper.h"

#include "VirtualKeyboard.h"

#include "app/Settings.h"
#include "app/Timing.h"
#include "comm/KeyboardCommunicator.h"
#include "data/KeyboardInfo.h"
#include "data/PhraseDataCategory.h"
#include "data/Profile16Info.h"
#include "data/RhythmDataCategory.h"
#include "file/PackageFile.h"
#include "file/SampleDataFiles.h"
#include "file/Vault.h"
#include "gui/DataReplaceUserConfirmChecker.h"
#include "gui/KeyboardTreeView.h"
#include "gui/SnapshotAreaView.h"
#include "gui/SnapshotExporter.h"
#include "gui/VaultPage.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBackend.h"
#include "midi/backend/VirtualBus.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace qel::vkpr;
using namespace qel::vkpr::gui;

namespace {

// Upper bound for each wait on the simulated keyboard; initTestCase scales the app's timing to
// 0.05, so real exchanges finish well within it.
const int waitMs = 30000;

int rhythm()
{
    // The category number is the key the simulator's memory uses for store and area lookups.
    return data::RhythmDataCategory::instance()->number();
}

int phrase()
{
    return data::PhraseDataCategory::instance()->number();
}

// Sample bytes for the given area index of a category; the same index always gives the same bytes,
// so stored data can later be compared byte for byte.
QByteArray payload(const data::DataCategory *category, int index)
{
    return file::SampleDataFiles::areaPayload(category, index);
}

// Joins the first three columns of each top-level row with spaces, e.g. "changed Rhythm 2"; child
// items are not visited.
QStringList rowsOf(const QTreeWidget *view)
{
    QStringList rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = view->topLevelItem(i);
        rows << QStringLiteral("%1 %2 %3").arg(item->text(0), item->text(1), item->text(2));
    }
    return rows;
}

}

class VaultPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void compareAndDragAnAreaBack();
    void exportsTheSelectedSnapshot();

private:
    bool take(VaultPage &page, QAction *action);

    // Created once in initTestCase and shared by both tests, so the second test's snapshot is
    // taken against memory the first test left behind.
    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    std::unique_ptr<comm::KeyboardCommunicator> communicator;
    // Used as the main data directory, so the Vault and every export land here and are removed
    // with it.
    QTemporaryDir folder;
};

void VaultPageTest::initTestCase()
{
    etc::Timing::current().scale(0.05);
    // The bus is emptied before the virtual backend and keyboard are set up, so the communicator
    // can only find the port created below.
    midi::VirtualBus::instance().clear();
    midi::MidiBackend::setCurrent(std::make_shared<midi::VirtualBackend>());
    QString error;
    keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B2"), sim::VirtualKeyboard::DefaultPortName, &error);
    QVERIFY2(keyboard, qPrintable(error));
    // Created after the backend and keyboard exist, since it is expected to be connected at once.
    communicator = std::make_unique<comm::KeyboardCommunicator>();
    QVERIFY(communicator->isConnected());
    data::KeyboardInfo::setCurrentProfile(data::Profile16Info::instance());
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-B2"));
    etc::Settings::instance()->mainDataDirectory = folder.path();
}

void VaultPageTest::cleanupTestCase()
{
    // Torn down in reverse order of creation: the communicator goes before the keyboard it talks
    // to, and the backend is cleared last.
    communicator.reset();
    keyboard.reset();
    midi::MidiBackend::setCurrent(nullptr);
    etc::Timing::current().reset();
}

bool VaultPageTest::take(VaultPage &page, QAction *action)
{
    // The spy is created before the trigger so a snapshotFinished emitted during trigger() is not
    // missed.
    QSignalSpy finished(&page, &VaultPage::snapshotFinished);
    // A disabled action would never emit, so this returns false at once instead of waiting out
    // waitMs.
    if (!action->isEnabled())
        return false;
    action->trigger();
    // True only if the signal came in time and its first argument, the success flag, is true.
    return finished.wait(waitMs) && finished.first().first().toBool();
}

void VaultPageTest::compareAndDragAnAreaBack()
{
    const data::DataCategory *rhythms = data::RhythmDataCategory::instance();
    const data::DataCategory *phrases = data::PhraseDataCategory::instance();
    keyboard->keyboard().editMemory([&](sim::Memory &m) {
        for (int area : {0, 1})
            m.store(rhythm(), area, payload(rhythms, area), QStringLiteral("Rhythm %1").arg(area + 1));
        for (int area : {0, 1, 2, 3})
            m.store(phrase(), area, payload(phrases, area), QStringLiteral("Phrase %1").arg(area + 1));
    });
    // Rhythm area 1's bytes now, kept so the drag at the end can be checked to restore them
    // exactly.
    const QByteArray original = keyboard->keyboard().memory().area(rhythm(), 1).data;

    // Every message box is answered Yes and recorded; the test later expects exactly one.
    BoxRecorder boxes([](QMessageBox &) { return int(QMessageBox::Yes); });
    DataReplaceUserConfirmChecker checker;
    VaultPage page;
    page.setCommunicator(communicator.get());
    page.keyboardView()->setCommunicator(communicator.get());
    page.keyboardView()->setReplaceChecker(&checker);
    page.setKeyboardSideEnabled(true);
    page.showKeyboard(data::Profile16Info::instance());
    page.resize(900, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // With the Vault folder still empty, no snapshot is listed and compare stays disabled.
    page.reload();
    QCOMPARE(page.snapshotList()->topLevelItemCount(), 0);
    QVERIFY(!page.compareAction()->isEnabled());

    QVERIFY(take(page, page.takeSnapshotAction()));
    QCOMPARE(page.snapshotList()->topLevelItemCount(), 1);

    // A rhythm replaced, an empty rhythm area filled, a phrase of the first set replaced.
    keyboard->keyboard().editMemory([&](sim::Memory &m) {
        m.store(rhythm(), 1, payload(rhythms, 7), QStringLiteral("Other"));
        m.store(rhythm(), 3, payload(rhythms, 8), QStringLiteral("New One"));
        m.store(phrase(), 2, payload(phrases, 9), QStringLiteral("Phrase 3"));
    });

    // One snapshot selected: compared with the keyboard now.
    page.snapshotList()->topLevelItem(0)->setSelected(true);
    // Comparing one snapshot with the keyboard takes a new snapshot, hence two rows; area 1 shows
    // as "Rhythm 2", area 3 as "Rhythm 4", and phrase area 2 falls in "Phrase Set 1".
    QVERIFY(take(page, page.compareAction()));
    QCOMPARE(page.snapshotList()->topLevelItemCount(), 2);
    QCOMPARE(rowsOf(page.changeList()),
             (QStringList{"changed Rhythm 2", "added Rhythm 4", "changed Phrase Set 1"}));
    // Two selected give the same from the list alone.
    page.changeList()->clear();
    page.snapshotList()->selectAll();
    page.compareAction()->trigger();
    QCOMPARE(rowsOf(page.changeList()),
             (QStringList{"changed Rhythm 2", "added Rhythm 4", "changed Phrase Set 1"}));

    // The first snapshot opened (the older one is listed last), its Rhythm 2 dragged onto area 2.
    page.snapshotList()->clearSelection();
    page.snapshotList()->topLevelItem(1)->setSelected(true);
    // The row named "Rhythm 2" holds what the first edit stored in area 1, before it was replaced
    // by "Other".
    QTreeWidgetItem *item = page.areaView()->itemFor(rhythms, 2);
    QVERIFY(item);
    QCOMPARE(item->text(SnapshotAreaView::NameColumn), QStringLiteral("Rhythm 2"));
    page.areaView()->clearSelection();
    item->setSelected(true);
    // dragData hands over a new QMimeData that the unique_ptr owns; the area travels as file URLs.
    std::unique_ptr<QMimeData> mime(page.areaView()->dragData());
    QVERIFY(mime && mime->hasUrls());

    KeyboardTreeView *pane = page.keyboardView();
    pane->reload(rhythms);
    // Waits until the pane shows the replaced name in row 1, so the drop lands on the current
    // content.
    QVERIFY(QTest::qWaitFor([&] { return pane->rowText(1).trimmed() == QStringLiteral("Other"); }, waitMs));
    QSignalSpy sent(pane, &KeyboardTreeView::commandFinished);
    // Dropped on the centre of row 1, column 1, which is rhythm area 1.
    drop(pane, mime.get(), pane->visualRect(pane->areaModel()->index(1, 1)).center());
    QVERIFY(sent.wait(waitMs));
    QVERIFY(QTest::qWaitFor([&] { return keyboard->keyboard().memory().area(rhythm(), 1).data == original; }, waitMs));
    // The replace question was asked, as for any file.
    QCOMPARE(boxes.boxes.size(), 1);
    // The simulator logged no protocol violations during the whole exchange.
    QVERIFY(keyboard->keyboard().violations().isEmpty());
}

// The file dialog that opens next gets `path` typed into its name field.
static void answerFileDialog(QObject *context, const QString &path)
{
    // The zero-delay timer runs once the dialog's own event loop is spinning inside trigger();
    // QTRY_VERIFY waits until the dialog is the active modal widget, and the lambda holds its own
    // copy of path.
    QTimer::singleShot(0, context, [path] {
        QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
        auto *name = QApplication::activeModalWidget()->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->clear();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// The opened snapshot out of the Vault by the page's own actions: every area into a folder, and as
// one package; a package is never written over a file.
void VaultPageTest::exportsTheSelectedSnapshot()
{
    // Every box is answered Ok, which is enough for the single warning expected at the end.
    BoxRecorder boxes([](QMessageBox &) { return int(QMessageBox::Ok); });
    VaultPage page;
    page.setCommunicator(communicator.get());
    page.setKeyboardSideEnabled(true);
    page.showKeyboard(data::Profile16Info::instance());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.reload();
    SnapshotExporter *exporter = page.snapshotExporter();
    // Export stays disabled until a snapshot is taken and selected.
    QVERIFY(!exporter->exportAction()->isEnabled());
    QVERIFY(take(page, page.takeSnapshotAction()));
    page.snapshotList()->clearSelection();
    page.snapshotList()->topLevelItem(0)->setSelected(true);
    QVERIFY(exporter->exportAction()->isEnabled() && exporter->packageAction()->isEnabled());
    const QList<file::SnapshotRecord> records = file::Vault().snapshots();
    QVERIFY(!records.isEmpty());
    // A fresh Vault reads the record just taken; its area count is both the number of files
    // expected in the folder and the number of package elements.
    const int areas = records.first().areas.size();
    QVERIFY(areas > 0);

    QSignalSpy outcomes(exporter, &SnapshotExporter::outcomeReported);
    const QString out = folder.filePath(QStringLiteral("exported"));
    QVERIFY(QDir().mkpath(out));
    answerFileDialog(this, out);
    exporter->exportAction()->trigger();
    // Checked as soon as trigger() returns, because the dialog runs modally inside it.
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), areas);
    QCOMPARE(outcomes.size(), 1);
    // The outcome message carries the count, e.g. 6 areas gives "(6 file", which matches both
    // "file" and "files".
    QVERIFY2(outcomes.first().first().toString().contains(QStringLiteral("(%1 file").arg(areas)), qPrintable(outcomes.first().first().toString()));

    const QString package = folder.filePath(QStringLiteral("snapshot"));
    answerFileDialog(this, package);
    exporter->packageAction()->trigger();
    file::PackageFile written;
    // The typed name has no suffix, so the package is looked for with ".PK7" appended.
    QVERIFY2(written.open(package + QStringLiteral(".PK7")), qPrintable(written.errorString()));
    QCOMPARE(written.elementCount(), areas);
    QCOMPARE(written.modelName, QStringLiteral("Ferro-B2"));
    QCOMPARE(outcomes.size(), 2);

    // The package's bytes before the second attempt, so a rewrite of any kind would show.
    const QByteArray before = [&] {
        QFile f(package + QStringLiteral(".PK7"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The full existing name is typed this time; the result is one box saying nothing was written,
    // unchanged bytes and no further outcome.
    answerFileDialog(this, package + QStringLiteral(".PK7"));
    exporter->packageAction()->trigger();
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes.first().text.contains(QStringLiteral("exists; nothing written")), qPrintable(boxes.texts().join('|')));
    QFile again(package + QStringLiteral(".PK7"));
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), before);
    QCOMPARE(outcomes.size(), 2);
}

VK_GUI_TEST_MAIN(VaultPageTest)
#include "tst_vaultpage.moc"
