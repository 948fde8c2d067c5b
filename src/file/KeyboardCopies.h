// For the areas of the connected keyboard: whether the data the latest snapshot, receive or send
// saw there is also held on the computer, so that the user sees at a glance which areas have no
// copy outside the Vault.
#pragma once

#include <QHash>
#include <QString>

namespace qel::vkpr::file {

class LibraryIndex;

class KeyboardCopies
{
public:
    enum State {
        Unknown,      // nothing saw this area, or the latest look saw it under another name
        OnComputer,   // what the latest of them saw there lies in a file, History copy or package
        OnlyInVault,  // it lies in the Vault alone
    };

    // What the snapshots, receives and sends of `model` (as the keyboard or a file names it) saw in
    // `category` (an upper-case name), from the index as it stands now; load again after a scan.
    void load(const LibraryIndex &index, const QString &model, const QString &category);
    QString model() const { return loadedModel; }
    QString category() const { return loadedCategory; }

    // `category` as an upper-case name; `areaNumber` as the user sees it; `name` as the pane shows it.
    State stateOf(const QString &category, int areaNumber, const QString &name) const;

    // Snapshot ids (and receipt times) in the order they were taken: "20261201-090000" before "20261201-090000-2" before
    // "20261201-090000-10".
    static bool takenBefore(const QString &a, const QString &b);

private:
    struct Seen
    {
        QString snapshot;     // the snapshot's id, or the time of the receive or send
        QString name;         // as the pane shows it
        bool anyName = false; // a send, which left the name to the keyboard
        bool onComputer = false;
    };
    static QString key(const QString &category, int areaNumber);

    QString loadedModel;
    QString loadedCategory;
    QHash<QString, Seen> latest;
};

}
