// Real-looking user data of every category, for the simulator, the demo and tests: payloads as the
// keyboard sends them and whole files as this program writes them for the current keyboard.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QDir;

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::file {

class SampleDataFiles
{
public:
    // The data of one area (for a group category: one member area) as the keyboard sends it.
    // Deterministic per category and index, sized within the current keyboard's limits.
    static QByteArray areaPayload(const data::DataCategory *category, int index);
    // The payload of a file of the category: areaPayload(), except for group categories (the
    // member records of group `index`, with one empty member when the group has more than two)
    // and the backup (the current keyboard's whole memory layout).
    static QByteArray filePayload(const data::DataCategory *category, int index);
    // The whole file, serialised by the category's file class; empty if the class refuses it.
    static QByteArray fileBytes(const data::DataCategory *category, int index);
    // A file name as the receive pane would give it, with the category's extension.
    static QString fileName(const data::DataCategory *category, int index);
    // Writes sample file `index` of the category into `directory`; the path, or empty on failure.
    // The same sample written there before is replaced (the demo writes only into an empty folder).
    static QString write(const data::DataCategory *category, int index, const QDir &directory);
    // Writes `perCategory` files for each category of the current profile; the paths written.
    static QStringList writeForCurrentProfile(const QDir &directory, int perCategory = 1);
};

}
