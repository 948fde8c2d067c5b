// The two package pages against the simulated keyboard: a package composed by dropping files on the
// Package Edit page, saved and opened again, then sent from the Package Transfer page fills the
// keyboard's areas with the files' data; unsaved changes are never dropped without asking.
#include "gui_test_helper.h"

#include "VirtualKeyboard.h"
#include "app/Settings.h"
#include "app/Timing.h"
#include "comm/KeyboardCommunicator.h"
#include "data/KeyboardInfo.h"
#include "data/Profile14Info.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"
#include "file/AbstractFile.h"
#include "file/MemberRecords.h"
#include "file/PackageFile.h"
#include "file/SampleDataFiles.h"
#include "gui/MessageDialog.h"
#include "gui/PackageContentsView.h"
#include "gui/PackageEditPage.h"
#include "gui/PackageTransferPage.h"
#include "gui/PcTreeView.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBackend.h"
#include "midi/backend/VirtualBus.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

using namespace qel::vkpr;
using gui::PackageContentsView;

namespace {

constexpr int waitMs = 30000;

// Builds a URI list of the given files and drops it on the centre of column 1 of that row, as a
// drag from a file manager would. The mime data is deleted as soon as the drop helper returns, so
// the drop has to be handled before then.
void dropFiles(PackageContentsView *view, int row, const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime->setUrls(urls);
    drop(view, mime, view->visualRect(view->model()->index(row, 1)).center());
    delete mime;
}

// Loads the file through the category's own file class and returns its data field, or an empty
// array when no file object is made or load returns non-zero. The keyboard's areas are compared
// with this payload after a send, not with the file's raw bytes.
QByteArray payloadOf(const data::DataCategory *category, const QString &path)
{
    auto file = category->createFile();
    return file && file->load(path) == 0 ? file->data : QByteArray();
}

}

// Every test in this class shares one simulated Ferro-B1 and one communicator, both made in
// initTestCase. The rhythm, bank and song sample files are written once into the main data folder
// and reused by the tests.
class PackagePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void composeSaveOpenSend();
    void unsavedChangesAsk();
    void typedNameIsCheckedWithItsSuffix();
    void skippedNamesAreShown();

private:
    // Sends through the page and waits until the whole package has gone; `counted` gets the
    // progress panel's count as the page reports it (registered, finished), `skipped` what the page
    // names as not sent.
    bool sendFromPage(const QString &path, QPair<int, int> *counted = nullptr, QStringList *skipped = nullptr);

    // The simulated keyboard on the virtual bus. The tests edit its memory directly to set up
    // occupied areas, and read that memory back to check what was sent.
    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    std::unique_ptr<comm::KeyboardCommunicator> communicator;
    // It stays for the whole run, so a package saved by one test, and the files copied into it,
    // stay there for the later tests.
    QTemporaryDir folder;  // the main data folder
    // Paths of the sample files written in initTestCase; an empty string means the write failed.
    QString rhythm;
    QString bank;
    QString song;
};

// The order matters here. The bus is cleared and the virtual backend is made current before the
// keyboard and the communicator are created, so both meet on it. The profile and the model name
// are set before the sample files are written, because the written file depends on the current
// model (skippedNamesAreShown switches it to write a file for another keyboard).
void PackagePages::initTestCase()
{
    // Scales the program's timing by 0.05 for the whole run; cleanupTestCase resets it.
    etc::Timing::current().scale(0.05);
    midi::VirtualBus::instance().clear();
    midi::MidiBackend::setCurrent(std::make_shared<midi::VirtualBackend>());
    QString error;
    // On failure, create returns null and fills error, which QVERIFY2 then prints.
    keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"), sim::VirtualKeyboard::DefaultPortName, &error);
    QVERIFY2(keyboard, qPrintable(error));
    // It is created after the keyboard is already on the bus, so isConnected can hold straight
    // away.
    communicator = std::make_unique<comm::KeyboardCommunicator>();
    QVERIFY(communicator->isConnected());
    data::KeyboardInfo::setCurrentProfile(data::Profile14Info::instance());
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-B1"));
    QVERIFY(folder.isValid());
    // The pages read this setting, so the package files and sample files all live in the temporary
    // folder.
    etc::Settings::instance()->mainDataDirectory = folder.path();
    const QDir here(folder.path());
    // The indexes 4, 1 and 2 pick which sample of each category is written.
    rhythm = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), 4, here);
    bank = file::SampleDataFiles::write(data::RegistrationBankDataCategory::instance(), 1, here);
    song = file::SampleDataFiles::write(data::UserRecSongDataCategory::instance(), 2, here);
    QVERIFY(!rhythm.isEmpty() && !bank.isEmpty() && !song.isEmpty());
}

// Teardown runs in the reverse order of initTestCase: the communicator goes before the keyboard it
// talks to, then the backend is unset.
void PackagePages::cleanupTestCase()
{
    communicator.reset();
    keyboard.reset();
    midi::MidiBackend::setCurrent(nullptr);
    etc::Timing::current().reset();
}

// A fresh page is made for each call, so nothing from one send carries over into the next. The
// spies are attached before sendPackage, so signals emitted during that call are counted too. The
// confirmation box is answered by whatever BoxRecorder the caller has set up.
bool PackagePages::sendFromPage(const QString &path, QPair<int, int> *counted, QStringList *skipped)
{
    gui::PackageTransferPage page;
    page.setCommunicator(communicator.get());
    QSignalSpy registered(&page, &gui::PackageTransferPage::newCommandRegistered);
    QSignalSpy finished(&page, &gui::PackageTransferPage::commandFinished);
    // If the page refuses the package, the function returns false and leaves counted and skipped
    // as they were.
    if (!page.sendPackage(path))
        return false;
    // Polls isSending for up to waitMs. The counts and skipped names are still filled in after a
    // timeout, and the result tells whether the send ended in time.
    const bool sent = QTest::qWaitFor([&] { return !page.isSending(); }, waitMs);
    if (counted)
        *counted = {registered.count(), finished.count()};
    if (skipped)
        *skipped = page.lastSkippedNames();
    return sent;
}

void PackagePages::composeSaveOpenSend()
{
    // Questions get Yes and every other box gets Ok. The single box counted at the end therefore
    // proves that saving, New and Open asked nothing.
    BoxRecorder boxes([](QMessageBox &box) { return int(box.icon() == QMessageBox::Question ? QMessageBox::Yes : QMessageBox::Ok); });
    gui::PackageEditPage edit;
    // A sized window gives the rows real rectangles, and dropFiles aims its drop at the centre of
    // one of them.
    edit.resize(900, 600);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // A new package takes its model from the current model name set in initTestCase.
    QCOMPARE(edit.package().modelName, QStringLiteral("Ferro-B1"));
    auto *inner = edit.findChild<QTabWidget *>(QStringLiteral("tabWidgetPackage"));
    QVERIFY(inner);
    QCOMPARE(inner->tabText(0), QStringLiteral("Current Category"));
    QCOMPARE(inner->tabText(1), QStringLiteral("All Categories"));

    // Each drop goes to a row of the category's view. Rhythm row 2 is area 3 as the question later
    // names it ("Rhythm 3"). Bank row 1 is the second bank, and song row 0 is the first song area.
    const struct
    {
        const data::DataCategory *category;
        int row;
        QString path;
    } drops[] = {{data::RhythmDataCategory::instance(), 2, rhythm},
                 {data::RegistrationBankDataCategory::instance(), 1, bank},
                 {data::UserRecSongDataCategory::instance(), 0, song}};
    for (const auto &d : drops) {
        // The contents view must show the category before the drop, since the row index only means
        // something within that category.
        edit.setCategory(d.category);
        QCOMPARE(edit.contentsView()->category(), d.category);
        dropFiles(edit.contentsView(), d.row, {d.path});
        QCOMPARE(edit.contentsView()->contentsModel()->item(d.row, 1)->text(), QFileInfo(d.path).fileName());
    }
    QVERIFY(edit.isModified());
    // The All Categories view holds one row per element, three in all, across the three
    // categories.
    QCOMPARE(edit.allContentsView()->contentsModel()->rowCount(), 3);
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join('\n')));

    const QString path = folder.filePath(QStringLiteral("gig.PK7"));
    QVERIFY(edit.savePackage(path));
    QVERIFY(!edit.isModified());
    // The package was just saved, so New clears it without a question; the box count below depends
    // on this.
    edit.newPackage();
    QCOMPARE(edit.package().elementCount(), 0);
    QVERIFY(edit.openPackage(path));
    QCOMPARE(edit.package().elementCount(), 3);
    edit.setCategory(data::RhythmDataCategory::instance());
    // After the reopen, the rhythm comes back in the same row 2, under its file name.
    QCOMPARE(edit.contentsView()->contentsModel()->item(2, 1)->text(), QFileInfo(rhythm).fileName());

    // The question lists the areas holding data that the package replaces.
    keyboard->keyboard().editMemory([](sim::Memory &memory) { memory.store(30, 2, QByteArray(100, 'x'), "Old"); });
    // The panel counts the three files, not the commands each takes (the bank alone sends eight members).
    QPair<int, int> counted;
    // The panel counts the three files, three registered and three finished, even though the bank
    // is sent as eight members.
    QVERIFY(sendFromPage(path, &counted));
    QCOMPARE(counted, qMakePair(3, 3));
    // Only the send question was shown; because it found the occupied rhythm area, it also lists
    // that area.
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes.first().text.startsWith(QStringLiteral("Send Package \"gig.PK7\",\nSure?")),
             qPrintable(boxes.boxes.first().text));
    QVERIFY2(boxes.boxes.first().informativeText.endsWith(QStringLiteral(":\nRhythm 3")),
             qPrintable(boxes.boxes.first().informativeText));

    const sim::Memory memory = keyboard->keyboard().memory();
    // Rhythm row 2 lands in category 30, area 2, and song row 0 lands in category 37, area 0.
    QCOMPARE(memory.area(30, 2).data, payloadOf(data::RhythmDataCategory::instance(), rhythm));
    QCOMPARE(memory.area(37, 0).data, payloadOf(data::UserRecSongDataCategory::instance(), song));
    auto bankFile = data::RegistrationBankDataCategory::instance()->createFile();
    QCOMPARE(bankFile->load(bank), 0);
    const QList<file::MemberRecords::Member> members = file::MemberRecords::membersOf(bankFile.data());
    QCOMPARE(members.size(), 8);
    // Bank row 1 covers registrations 8 to 15 of category 45: member k lands in area 8 + k. A
    // member with no data leaves its area unoccupied instead of writing an empty one.
    for (int k = 0; k < members.size(); ++k) {
        QCOMPARE(memory.area(45, 8 + k).data, members.at(k).data);
        QCOMPARE(memory.area(45, 8 + k).occupied, !members.at(k).data.isEmpty());
    }
}

void PackagePages::unsavedChangesAsk()
{
    // Every box is answered Cancel until setAnswer changes that below.
    BoxRecorder boxes([](QMessageBox &) { return int(QMessageBox::Cancel); });
    gui::PackageEditPage edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setCategory(data::RhythmDataCategory::instance());
    dropFiles(edit.contentsView(), 0, {rhythm});
    QVERIFY(edit.isModified());

    // Cancel (the default) keeps the changed package; No drops it.
    QPushButton *newButton = edit.findChild<QPushButton *>(QStringLiteral("packageNewButton"));
    QVERIFY(newButton);
    newButton->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Package Data has Changed.\nSave Changes?")});
    QCOMPARE(boxes.boxes.first().defaultButton, QMessageBox::Cancel);
    QCOMPARE(edit.package().elementCount(), 1);
    // settleChanges asks the same question again; when it is answered Cancel it returns false,
    // meaning the changes are still open.
    QVERIFY(!edit.settleChanges());

    // With No as the answer, New throws the changes away without saving them.
    boxes.setAnswer([](QMessageBox &) { return int(QMessageBox::No); });
    newButton->click();
    QCOMPARE(edit.package().elementCount(), 0);
    QVERIFY(!edit.isModified());

    // Removing an entry is a change too.
    dropFiles(edit.contentsView(), 3, {rhythm});
    // Saving clears the modified flag, so the Delete that follows is the only change that can set
    // it again.
    QVERIFY(edit.savePackage(folder.filePath(QStringLiteral("one.PK7"))));
    // Row 3 is selected as a whole row, so Delete acts on the element that was dropped there.
    edit.contentsView()->selectionModel()->select(edit.contentsView()->model()->index(3, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(edit.contentsView(), Qt::Key_Delete);
    QCOMPARE(edit.package().elementCount(), 0);
    QVERIFY(edit.isModified());
}

// The user types "gig" where "gig.PK7" exists: the overwrite question must be about that file,
// asked before the dialog accepts; answering No leaves the file alone.
void PackagePages::typedNameIsCheckedWithItsSuffix()
{
    QTemporaryDir here;
    QVERIFY(here.isValid());
    // The existing file holds known bytes, so the check at the end can see whether it was
    // overwritten.
    const QString existing = QDir(here.path()).filePath(QStringLiteral("gig.PK7"));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();

    const std::unique_ptr<QFileDialog> dialog(gui::PackageEditPage::createSaveDialog(nullptr, here.path()));
    // The non-native dialog is made of Qt widgets, so the name field can be found and typed into.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameEdit);
    // The name is typed without its suffix; the dialog has to add .PK7 before it checks whether
    // the file exists.
    QTest::keyClicks(nameEdit, QStringLiteral("gig"));
    QStringList questions;
    // accept() blocks in the question's own event loop, so this timer, firing every 20 ms inside
    // that loop, reads the box and clicks No.
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&questions] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // It returns until a visible modal box appears, so ticks that fire before the question is
        // shown record nothing.
        if (!box || !box->isVisible())
            return;
        questions << box->text();
        box->button(QMessageBox::No)->click();
    });
    answer.start(20);
    // QFileDialog overrides accept in a protected section; calling it through QDialog still
    // dispatches to the file dialog's override.
    static_cast<QDialog *>(dialog.get())->accept();  // as the Save button does
    answer.stop();
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().contains(QStringLiteral("gig.PK7")), qPrintable(questions.first()));
    QVERIFY(dialog->isVisible());  // No: the dialog stays open for another name
    // The selection carries the suffix that was added, so it is the full path of the existing
    // gig.PK7.
    QCOMPARE(dialog->selectedFiles(), QStringList{existing});
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("mine"));
}

void PackagePages::skippedNamesAreShown()
{
    // A tone made on a keyboard of the other kind is not for this one; the rhythm beside it is.
    const QString toneFolder = folder.filePath(QStringLiteral("b3"));
    // The tone file is written in its own subfolder of the main data folder.
    QVERIFY(QDir().mkpath(toneFolder));
    // The model switches to Ferro-B3 only while the tone is written, and goes back to Ferro-B1
    // right after, so the package and the send both target the B1.
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-B3"));
    const QString tone = file::SampleDataFiles::write(data::ToneDataCategory::instance(), 1, QDir(toneFolder));
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-B1"));
    QVERIFY(!tone.isEmpty());
    file::PackageFile package;
    package.modelName = QStringLiteral("Ferro-B1");
    package.setElement(QStringLiteral("TONE"), 0, tone);
    package.setElement(QStringLiteral("RHYTHM"), 7, rhythm);
    // An area beyond the keyboard's last, and a category it has none of.
    const QString far = folder.filePath(QStringLiteral("far.AC7"));
    // The copy gives the out-of-range element its own file name, so the skipped list can name it.
    QVERIFY(QFile::copy(rhythm, far));
    package.setElement(QStringLiteral("RHYTHM"), 60, far);
    package.setElement(QStringLiteral("SONG"), 0, tone);
    const QString path = folder.filePath(QStringLiteral("mixed.PK7"));
    QVERIFY(package.save(path));

    // The send question gets Yes; the report box that comes after it gets Ok.
    BoxRecorder boxes([](QMessageBox &box) { return int(box.icon() == QMessageBox::Question ? QMessageBox::Yes : QMessageBox::Ok); });
    QPair<int, int> counted;
    QStringList skipped;
    QVERIFY(sendFromPage(path, &counted, &skipped));
    // Only the rhythm for index 7 was registered and finished; the three refused elements never
    // counted as sent.
    QCOMPARE(counted, qMakePair(1, 1));  // skipped files are not counted as on their way
    const QString toneName = QFileInfo(tone).fileName();
    // The three entries are the SONG element, the rhythm for index 60, and the TONE element. The
    // messages number areas from 1, so index 60 reads "area 61" against the B1's 50 areas.
    QCOMPARE(skipped.size(), 3);
    QVERIFY2(skipped.contains(toneName + QStringLiteral(": the Ferro-B1 has no SONG areas")), qPrintable(skipped.join('|')));
    QVERIFY2(skipped.contains(QStringLiteral("far.AC7: RHYTHM area 61 is beyond the Ferro-B1's 50 areas")), qPrintable(skipped.join('|')));
    QVERIFY2(skipped.contains(toneName + QStringLiteral(": is not a valid TONE file")), qPrintable(skipped.join('|')));
    // The second box is the report of the files that were not sent; it follows the send question.
    QVERIFY(QTest::qWaitFor([&] { return boxes.boxes.size() == 2; }, waitMs));
    QVERIFY2(boxes.boxes.at(1).text.contains(QStringLiteral("not sent")), qPrintable(boxes.boxes.at(1).text));
    // The accepted rhythm reached category 30, area 7 with its payload, even though the others in
    // the same package were refused.
    QCOMPARE(keyboard->keyboard().memory().area(30, 7).data, payloadOf(data::RhythmDataCategory::instance(), rhythm));
    QVERIFY(!keyboard->keyboard().memory().area(3, 0).occupied);
}

VK_GUI_TEST_MAIN(PackagePages)
#include "tst_packagepages.moc"
