// A full backup of the keyboard's user memory.
#pragma once

#include "file/ModelSeparatedFile.h"

namespace qel::vkpr::file {

class AllDataFile : public ModelSeparatedFile
{
public:
    AllDataFile();

    QString expectedTag() const override;
    int initialCrc() const override;
    int categoryNumber() const override;
    int extraNumber() const override;
    const data::DataCategory *category() const override;
    bool hasShortHeader() const override;

    // The common clear, then the current keyboard's backup area sizes.
    void clear() override;
    // Also requires the current keyboard's backup layout and a payload of exactly that size.
    bool tagMatches() override;
    // Replaces the area sizes (padded with zeros to 64 entries), as the backup command knows them.
    void setAreaSizes(const QList<int> &sizes);

    // Writes a received backup as a new file at `path` (an existing file is never replaced, even
    // one that appears meanwhile) with its checksum file beside it; nothing stays behind on failure.
    // A FileResult: FormatError when `payload` is not exactly the current layout.
    static int saveNew(const QByteArray &payload, const QString &path);

protected:
    // A backup must hold exactly the current keyboard's memory: a cut-off file is refused.
    int checkPayload(const QByteArray &payload) const override;
};

}
