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
    // With `numbered`, a taken name moves on to "name(2).AL7", "name(3).AL7", ... at the moment of
    // the move; `saved` gets the path used. A FileResult: FormatError when `payload` is not exactly
    // the current layout.
    static int saveNew(const QByteArray &payload, const QString &path, bool numbered = false,
                       QString *saved = nullptr);

protected:
    // A backup must hold exactly the current keyboard's memory: a cut-off file is refused.
    int checkPayload(const QByteArray &payload) const override;
};

}
