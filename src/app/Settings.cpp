// The user's persisted settings: an INI file in the user's configuration folder.
#include "app/Settings.h"

#include "app/DiskUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QSettings>
#include <QThread>

namespace qel::vkpr::etc {

namespace {
// Key names in the INI file; renaming one leaves the value stored under the old name unread.
const QString MainDataDirectoryKey = QStringLiteral("MainDataDirectory");
const QString WaveDataDirectoryKey = QStringLiteral("WaveDataDirectory");
const QString LastConnectedModelKey = QStringLiteral("LastConnectedModel");
const QString LastConnectedIdentifierKey = QStringLiteral("LastConnectedIdentifierForVaultKeeper");
const QString SdCardDirectoryKey = QStringLiteral("SdCardDirectory");
const QString WindowWidthKey = QStringLiteral("WindowWidth");
const QString WindowHeightKey = QStringLiteral("WindowHeight");
const QString ShowAllPagesKey = QStringLiteral("ShowAllPages");
const QString ResamplingKey = QStringLiteral("Resampling");
const QString KeepReplacedKey = QStringLiteral("KeepReplaced");
const QString VerifyRestoreKey = QStringLiteral("VerifyRestore");
const QString HistoryLimitKey = QStringLiteral("HistoryLimitMB");
const QString MidiLogShownKey = QStringLiteral("MidiLogShown");

// The last part passes through translate(), so the folder depends on the translation installed
// when a Settings is constructed.
QString organisation()
{
    // The slashes make nested folders: ORVEN/TAV/VaultKeeperFERRO/settings.ini.
    return QStringLiteral("ORVEN/TAV/") + QCoreApplication::translate("Settings", "VaultKeeperFERRO");
}

// A stored size that is not a positive number would open the window collapsed; keep the current one.
int readSize(const QVariant &stored, int current)
{
    // A stored "abc" fails toInt and "0" or "-5" is not positive, so each returns current, while
    // "1024" returns 1024.
    bool ok = false;
    const int value = stored.toInt(&ok);
    return ok && value > 0 ? value : current;
}
}

// Created once under the mutex and never deleted, so the pointer stays valid for the rest of the
// process.
Settings *Settings::instance()
{
    static QMutex mutex;
    static Settings *settings = nullptr;
    QMutexLocker lock(&mutex);
    if (!settings) {
        // It has no parent, so moveToThread() may move it; before a QCoreApplication exists it
        // stays in the calling thread.
        settings = new Settings;
        // Created from a command's thread, it still belongs to the GUI thread that writes it.
        if (QCoreApplication *app = QCoreApplication::instance())
            settings->moveToThread(app->thread());
    }
    return settings;
}

Settings::Settings(QObject *parent)
    : QObject(parent)
{
    // Parented to this, so the store is destroyed with the settings object.
    store = new QSettings(QSettings::IniFormat, QSettings::UserScope, organisation(), QStringLiteral("settings"), this);
    const QDir documents(documentsFolder());
    defaultMainDataDirectory = documents.absoluteFilePath(organisation() + QStringLiteral("/UserData"));
    defaultWaveDataDirectory = documents.absoluteFilePath(organisation() + QStringLiteral("/WaveData"));
    // Set before load() so that a missing or invalid stored size falls back to 800×600 rather than
    // the header's -1.
    windowWidth = 800;
    windowHeight = 600;
    load();
}

QString Settings::fileName() const
{
    return store->fileName();
}

void Settings::load()
{
    // An empty folder would mean the working directory; the default is what the user expects.
    auto directory = [this](const QString &key, const QString &fallback) {
        // value() returns the fallback only when the key is absent; a key stored empty comes back
        // empty, hence the second check.
        const QString path = store->value(key, fallback).toString();
        return path.isEmpty() ? fallback : path;
    };
    mainDataDirectory = directory(MainDataDirectoryKey, defaultMainDataDirectory);
    // When called from the constructor these signals reach no one, as nothing can be connected
    // yet; a later load() does reach receivers.
    emit loadedMainDataDirectory(mainDataDirectory);
    waveDataDirectory = directory(WaveDataDirectoryKey, defaultWaveDataDirectory);
    emit loadedWaveDataDirectory(waveDataDirectory);
    // The fallback is the field itself, so a missing key keeps what is in memory, which is empty
    // on the first load.
    lastConnectedModel = store->value(LastConnectedModelKey, lastConnectedModel).toString();
    emit loadedLastConnectedModel(lastConnectedModel);
    lastConnectedIdentifierForVaultKeeper = store->value(LastConnectedIdentifierKey, lastConnectedIdentifierForVaultKeeper).toString();
    emit loadedLastConnectedIdentifierForVaultKeeper(lastConnectedIdentifierForVaultKeeper);
    sdCardDirectory = store->value(SdCardDirectoryKey, sdCardDirectory).toString();
    emit loadedSdCardDirectory(sdCardDirectory);
    windowWidth = readSize(store->value(WindowWidthKey, windowWidth), windowWidth);
    windowHeight = readSize(store->value(WindowHeightKey, windowHeight), windowHeight);
    emit loadedWindowSize(QSize(windowWidth, windowHeight));
    showAllPages = store->value(ShowAllPagesKey, false).toBool();
    // Anything but "high", including a missing key or "standard", selects the standard converter.
    resamplingHighQuality = store->value(ResamplingKey).toString() == QLatin1String("high");
    keepReplaced = store->value(KeepReplacedKey, true).toBool();
    verifyRestore = store->value(VerifyRestoreKey, true).toBool();
    // Unlike the window size, a bad or non-positive limit falls back to 200, not to the current
    // value.
    historyLimitMB = readSize(store->value(HistoryLimitKey, 200), 200);
    midiLogShown = store->value(MidiLogShownKey, false).toBool();
}

bool Settings::save()
{
    store->setValue(MainDataDirectoryKey, mainDataDirectory);
    store->setValue(WaveDataDirectoryKey, waveDataDirectory);
    store->setValue(LastConnectedModelKey, lastConnectedModel);
    store->setValue(LastConnectedIdentifierKey, lastConnectedIdentifierForVaultKeeper);
    store->setValue(SdCardDirectoryKey, sdCardDirectory);
    store->setValue(WindowWidthKey, windowWidth);
    store->setValue(WindowHeightKey, windowHeight);
    store->setValue(ShowAllPagesKey, showAllPages);
    store->setValue(ResamplingKey, resamplingHighQuality ? QStringLiteral("high") : QStringLiteral("standard"));
    store->setValue(KeepReplacedKey, keepReplaced);
    store->setValue(VerifyRestoreKey, verifyRestore);
    store->setValue(HistoryLimitKey, historyLimitMB);
    store->setValue(MidiLogShownKey, midiLogShown);
    // sync() writes the file now; status() then reports an access or format error from that write.
    store->sync();
    return store->status() == QSettings::NoError;
}

bool Settings::changeDirectory(Directory which, const QString &path)
{
    QString &stored = which == Directory::MainData ? mainDataDirectory : waveDataDirectory;
    // Runs on the value stored before the change, whether or not path differs.
    ensureDirectory(stored);
    if (path == stored)
        return false;
    stored = path;
    // The result of save() is not returned: true means only that the field changed.
    save();
    return true;
}

}
