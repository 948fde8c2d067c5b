// A private folder for the intermediate files of one run (a conversion): created empty and readable
// only by us, removed with everything in it when the run ends. Its name carries our process id, so a
// folder left by a killed run is recognised and removed by the next one.
#pragma once

#include <QString>

namespace qel::vkpr::file {

class ScratchFolder
{
public:
    // Creates the folder under `parent` (the system's temporary folder when empty).
    explicit ScratchFolder(const QString &parent = QString());
    ~ScratchFolder(); // removes the folder and what it holds
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    bool isValid() const { return !folder.isEmpty(); }
    QString path() const { return folder; }
    // A path in the folder that nothing has used yet (the folder is ours alone, so no one else can
    // take it first); empty when the folder could not be made.
    QString newPath(const QString &stem);
    // Removes the folder now; later calls do nothing.
    void remove();

    // Removes the folders under `parent` that runs no longer running left behind; how many.
    static int removeLeftovers(const QString &parent = QString());

private:
    QString folder;
    int counter = 0;
};

}
