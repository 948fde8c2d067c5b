// Settings: defaults of a fresh user, the INI file's keys, bad stored values, the directory setter.
#include "app/Settings.h"
#include "fresh_home_helper.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>
#include <QThread>

using qel::vkpr::etc::Settings;

// init() removes the INI file before each test, so every test starts as a fresh user unless it
// writes a file itself.
class TestSettings : public QObject
{
    Q_OBJECT
public:
    // home is kept by reference, so the FreshHome passed in must outlive this object.
    explicit TestSettings(const FreshHome &home) : home(home) {}

private:
    const FreshHome &home;
    QString iniPath() const { return home.configDir() + QStringLiteral("/ORVEN/TAV/VaultKeeperFERRO/settings.ini"); }
    void writeIni(const QByteArray &text)
    {
        // A fresh home has no config folders, so the INI file's parent is created first.
        QDir().mkpath(QFileInfo(iniPath()).path());
        QFile file(iniPath());
        // A failing QVERIFY here returns only from this helper; the calling test goes on and fails
        // on its own checks.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.flush();
        // QSettings keeps parsed files by modification time and size; make every rewrite look new.
        static int age = 0;
        // The static counter sets each rewrite one second later than the one before, starting an
        // hour back, e.g. -3599 s, then -3598 s, across all tests and rows.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 + ++age), QFileDevice::FileModificationTime));
    }

private slots:
    // Runs before each test function and before each data row.
    void init() { QFile::remove(iniPath()); }

    void freshUserGetsDefaults()
    {
        Settings settings;
        QCOMPARE(settings.fileName(), iniPath());
        const QString base = home.path() + QStringLiteral("/Documents/ORVEN/TAV/VaultKeeperFERRO/");
        // With no file, both folders are under the fresh home's Documents folder, and the current
        // values equal the stored defaults.
        QCOMPARE(settings.mainDataDirectory, base + "UserData");
        QCOMPARE(settings.waveDataDirectory, base + "WaveData");
        QCOMPARE(settings.defaultMainDataDirectory, base + "UserData");
        QCOMPARE(settings.defaultWaveDataDirectory, base + "WaveData");
        QVERIFY(settings.lastConnectedModel.isEmpty());
        QVERIFY(settings.lastConnectedIdentifierForVaultKeeper.isEmpty());
        QVERIFY(settings.sdCardDirectory.isEmpty());
        QCOMPARE(settings.windowWidth, 800);
        QCOMPARE(settings.windowHeight, 600);
        QVERIFY(!settings.showAllPages);
        // Keeping what the keyboard replaces is on until the user turns it off.
        QVERIFY(settings.keepReplaced);
        QCOMPARE(settings.historyLimitMB, 200);
        QVERIFY(!settings.midiLogShown);
    }

    void loadAnnouncesEveryValue()
    {
        writeIni("MainDataDirectory=/data/user\nWaveDataDirectory=/data/wave\nLastConnectedModel=Ferro-B1\n"
                 "LastConnectedIdentifierForVaultKeeper=VK7-2-1\nSdCardDirectory=/media/card\n"
                 "WindowWidth=1024\nWindowHeight=700\n");
        Settings settings;
        QStringList announced;
        // record makes one slot per signal that tags the value, so the list checks both the values
        // and the order of the announcements.
        auto record = [&announced](const char *what) {
            return [&announced, what](const QString &value) { announced << QLatin1String(what) + '=' + value; };
        };
        connect(&settings, &Settings::loadedMainDataDirectory, this, record("main"));
        connect(&settings, &Settings::loadedWaveDataDirectory, this, record("wave"));
        connect(&settings, &Settings::loadedLastConnectedModel, this, record("model"));
        connect(&settings, &Settings::loadedLastConnectedIdentifierForVaultKeeper, this, record("identifier"));
        connect(&settings, &Settings::loadedSdCardDirectory, this, record("card"));
        connect(&settings, &Settings::loadedWindowSize, this,
                [&announced](const QSize &size) { announced << QStringLiteral("size=%1x%2").arg(size.width()).arg(size.height()); });
        // The connections are made before load(), the call that emits; each value must be
        // announced once, in this order.
        settings.load();
        QCOMPARE(announced, (QStringList{"main=/data/user", "wave=/data/wave", "model=Ferro-B1", "identifier=VK7-2-1",
                                         "card=/media/card", "size=1024x700"}));
    }

    void saveWritesTopLevelKeysThatLoadBack()
    {
        {
            Settings settings;
            settings.mainDataDirectory = QStringLiteral("/home/u/Ferro data");
            // A space, '=' and ';' inside values check that save and load keep them intact.
            settings.waveDataDirectory = QStringLiteral("/home/u/wav=files;x");
            settings.lastConnectedModel = QStringLiteral("Ferro-A1");
            settings.lastConnectedIdentifierForVaultKeeper = QStringLiteral("VK7-1");
            settings.sdCardDirectory = QStringLiteral("/media/u/CARD");
            settings.windowWidth = 1280;
            settings.windowHeight = 720;
            settings.showAllPages = true;
            settings.resamplingHighQuality = true;
            settings.keepReplaced = false;
            settings.historyLimitMB = 50;
            settings.midiLogShown = true;
            settings.verifyRestore = false;
            QVERIFY(settings.save());
        }
        QSettings raw(iniPath(), QSettings::IniFormat);
        // No child groups means every key is written at top level, not inside a named section.
        QVERIFY(raw.childGroups().isEmpty());
        QStringList keys = raw.allKeys();
        // Sorting makes the comparison independent of write order; exactly these 13 keys are
        // expected.
        keys.sort();
        QCOMPARE(keys, (QStringList{"HistoryLimitMB", "KeepReplaced", "LastConnectedIdentifierForVaultKeeper",
                                    "LastConnectedModel", "MainDataDirectory", "MidiLogShown", "Resampling",
                                    "SdCardDirectory", "ShowAllPages", "VerifyRestore", "WaveDataDirectory", "WindowHeight",
                                    "WindowWidth"}));

        // A new object reads the file the inner scope wrote before it ended.
        Settings again;
        QCOMPARE(again.mainDataDirectory, QStringLiteral("/home/u/Ferro data"));
        QCOMPARE(again.waveDataDirectory, QStringLiteral("/home/u/wav=files;x"));
        QCOMPARE(again.lastConnectedModel, QStringLiteral("Ferro-A1"));
        QCOMPARE(again.lastConnectedIdentifierForVaultKeeper, QStringLiteral("VK7-1"));
        QCOMPARE(again.sdCardDirectory, QStringLiteral("/media/u/CARD"));
        QCOMPARE(again.windowWidth, 1280);
        QCOMPARE(again.windowHeight, 720);
        QCOMPARE(again.showAllPages, true);
        QCOMPARE(again.resamplingHighQuality, true);
        QCOMPARE(again.keepReplaced, false);
        QCOMPARE(again.historyLimitMB, 50);
        QCOMPARE(again.midiLogShown, true);
        QCOMPARE(again.verifyRestore, false);
        // The boolean resamplingHighQuality is stored as text, "high" when true.
        QCOMPARE(raw.value("Resampling").toString(), QStringLiteral("high"));
    }

    void badStoredValues_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QSize>("size");
        // "default" in the main column stands for the stored default, which depends on the fresh
        // home.
        const QString def = QStringLiteral("default");
        QTest::newRow("non-numeric size") << QByteArray("WindowWidth=wide\nWindowHeight=tall\n") << def << QString() << QSize(800, 600);
        QTest::newRow("zero and negative size") << QByteArray("WindowWidth=0\nWindowHeight=-40\n") << def << QString() << QSize(800, 600);
        // A bad dimension falls back on its own: width 900 is kept and height becomes 600.
        QTest::newRow("one good dimension") << QByteArray("WindowWidth=900\nWindowHeight=x\n") << def << QString() << QSize(900, 600);
        QTest::newRow("empty directory") << QByteArray("MainDataDirectory=\n") << def << QString() << QSize(800, 600);
        // QSettings reads an unquoted "a, b" as a list, which must not be taken as a directory.
        QTest::newRow("list as directory") << QByteArray("MainDataDirectory=a, b\n") << def << QString() << QSize(800, 600);
        QTest::newRow("number as model") << QByteArray("LastConnectedModel=42\n") << def << QStringLiteral("42") << QSize(800, 600);
        // Keys inside a named group are ignored, so top-level defaults apply.
        QTest::newRow("keys inside a group") << QByteArray("[General2]\nWindowWidth=999\nLastConnectedModel=X\n") << def << QString() << QSize(800, 600);
        // The explicit length keeps the bytes after the leading NUL, which the constructor would
        // otherwise stop at.
        QTest::newRow("not an ini file") << QByteArray("\x00\x01\xff\xfe garbage [[[ = =\n", 22) << def << QString() << QSize(800, 600);
    }

    void badStoredValues()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, main);
        QFETCH(QString, model);
        QFETCH(QSize, size);
        writeIni(ini);
        Settings settings;
        QCOMPARE(settings.mainDataDirectory, main == "default" ? settings.defaultMainDataDirectory : main);
        QCOMPARE(settings.lastConnectedModel, model);
        QCOMPARE(QSize(settings.windowWidth, settings.windowHeight), size);
    }

    void changeDirectoryCreatesStoredFolderAndSavesOnlyChanges()
    {
        Settings settings;
        QVERIFY(!QFileInfo::exists(settings.mainDataDirectory));

        // Setting the folder it already has returns false, yet the folder is still created on
        // disk.
        QVERIFY(!settings.changeDirectory(Settings::Directory::MainData, settings.mainDataDirectory));
        QVERIFY(QFileInfo(settings.mainDataDirectory).isDir());
        QVERIFY(!QFileInfo::exists(iniPath()));  // nothing changed, nothing written

        const QString other = home.path() + QStringLiteral("/elsewhere");
        // A new folder returns true and is saved at once, as the two fresh Settings objects below
        // read it back.
        QVERIFY(settings.changeDirectory(Settings::Directory::WaveData, other));
        QCOMPARE(settings.waveDataDirectory, other);
        QVERIFY(QFileInfo(settings.defaultWaveDataDirectory).isDir());  // the folder stored before
        QCOMPARE(Settings().waveDataDirectory, other);
        // Only the wave folder was written, so the main folder reads back as its default.
        QCOMPARE(Settings().mainDataDirectory, settings.defaultMainDataDirectory);
    }

    void instanceIsSharedAndBelongsToTheApplicationThread()
    {
        Settings *fromWorker = nullptr;
        // instance() is first called from a worker thread, not the application thread.
        QScopedPointer<QThread> worker(QThread::create([&fromWorker] { fromWorker = Settings::instance(); }));
        worker->start();
        QVERIFY(worker->wait(10000));
        QVERIFY(fromWorker);
        QCOMPARE(Settings::instance(), fromWorker);
        // The same object comes back, and it belongs to the application thread even though a
        // worker created it.
        QCOMPARE(fromWorker->thread(), QCoreApplication::instance()->thread());
    }
};

VK_FRESH_HOME_MAIN(TestSettings)
#include "tst_Settings.moc"
