// For the areas of the connected keyboard: whether the data a snapshot or a receive saw there is
// also held on the computer, so that the user sees at a glance which areas have no copy outside the Vault.
#pragma once

#include <QHash>
#include <QString>

namespace qel::vkpr::file {

class LibraryIndex;

class KeyboardCopies
{
public:
    enum State {
        Unknown,      // no snapshot or receive from this model saw this area with this name
        OnComputer,   // what the latest of them saw lies in a file, History copy or package
        OnlyInVault,  // it lies in the Vault alone
    };

    // What the snapshots and receives of `model` (as the keyboard or a file names it) saw in `category` (an
    // upper-case name), from the index as it stands now; load again after a scan.
    void load(const LibraryIndex &index, const QString &model, const QString &category);
    QString model() const { return loadedModel; }
    QString category() const { return loadedCategory; }

    // `category` as an upper-case name; `areaNumber` as the user sees it; `name` as the pane shows it.
    State stateOf(const QString &category, int areaNumber, const QString &name) const;

    // Snapshot ids (and receive times) in the order they were taken: "20261201-090000" before "20261201-090000-2" before
    // "20261201-090000-10".
    static bool takenBefore(const QString &a, const QString &b);

private:
    struct Seen
    {
        QString snapshot;
        bool onComputer = false;
    };
    static QString key(const QString &category, int areaNumber, const QString &name);

    QString loadedModel;
    QString loadedCategory;
    QHash<QString, Seen> latest;
};

}
