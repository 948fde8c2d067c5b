// The user's persisted settings: data folders, last keyboard and window size.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QSettings;

namespace qel::vkpr::etc {

class Settings : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(Settings)
public:
    enum class Directory { MainData, WaveData };

    // The process-wide object; the first call may come from any thread.
    static Settings *instance();

    // Opens the store of the current user and loads it. Use instance(); public for tests.
    explicit Settings(QObject *parent = nullptr);

    // Makes sure the folder stored for which exists, then stores path and saves when it differs.
    // Returns true when the setting changed. The window's directory slots call this.
    bool changeDirectory(Directory which, const QString &path);

    // The store's file, for messages and tests.
    QString fileName() const;

    // Callers assign these and call save(); there are no individual setters.
    QString mainDataDirectory;
    QString waveDataDirectory;
    QString defaultMainDataDirectory;
    QString defaultWaveDataDirectory;
    QString lastConnectedModel;
    QString lastConnectedIdentifierForVaultKeeper;
    QString sdCardDirectory;
    int windowWidth = -1;
    int windowHeight = -1;
    // Offers the Backup, package and Audio pages beside Transfer and Preference.
    bool showAllPages = false;
    // Sample-rate conversion of WAV files for the SD card: the high-quality converter or the standard one.
    bool resamplingHighQuality = false;
    // Before a send replaces or a delete erases keyboard data, a copy goes into the History folder,
    // which holds at most historyLimitMB megabytes (the oldest files go first).
    bool keepReplaced = true;
    int historyLimitMB = 200;
    // After a restore the keyboard's memory is read back and compared with the backup.
    bool verifyRestore = true;
    // The window's MIDI Log panel is open.
    bool midiLogShown = false;

public slots:
    void load();
    // Writes every key and flushes the file; false when it could not be written.
    bool save();

signals:
    void loadedMainDataDirectory(const QString &path);
    void loadedWaveDataDirectory(const QString &path);
    void loadedLastConnectedModel(const QString &model);
    void loadedLastConnectedIdentifierForVaultKeeper(const QString &identifier);
    void loadedSdCardDirectory(const QString &path);
    void loadedWindowSize(const QSize &size);

private:
    QSettings *store = nullptr;
};

}
