// User data files with the common header: model, tag, format version and, for plain files,
// CRC-32, length and end tag around the payload.
#pragma once

#include "file/AbstractFile.h"

#include <QList>
#include <QString>

namespace qel::vkpr::file {

class CommonFormatFile : public AbstractFile
{
public:
    static constexpr int modelFieldSize = 16;
    // Header of a plain file: model, tag, version, CRC, length; the end tag follows the payload.
    static constexpr int plainHeaderSize = 32;
    // Header of a file whose category has a member tag: model, tag, version; no CRC, no trailer.
    static constexpr int shortHeaderSize = 24;

    void clear() override;
    int parse(const QByteArray &bytes) override;
    int serialise(QByteArray &out) override;
    bool isValid() override;
    int headerSize() const override;

    virtual bool tagMatches();
    // The tag this class writes at offset 16 and accepts when reading and validating.
    virtual QString expectedTag() const = 0;
    virtual int reservedA() const;
    virtual int initialCrc() const;
    virtual int reservedB() const;
    // Must equal the protocol number of category(); checked when a file is read.
    virtual int categoryNumber() const = 0;
    virtual int extraNumber() const;
    virtual const data::DataCategory *category() const = 0;

    // True for the layouts without CRC, length and end tag: grouped files, whose member records
    // carry their own, and backups. Every other kind has them, also where the category's member
    // tag is the placeholder "ERRH" (such categories have no members).
    virtual bool hasShortHeader() const;

    // CRC-32 read from the header (plain files), or initialCrc() after clear().
    quint32 crc = 0;
    // The payload came from a file without our header (a Standard MIDI File or an older song file).
    bool rawImport = false;
    const data::DataCategory *dataCategory = nullptr;
    QString tag;
    // The 16-character model field as read (NUL padding kept), or the current model name after clear().
    QString model;
    QString seriesCode;
    int headerReservedA = 0;
    // Format version read from or written to the header.
    qint32 version = 0;
    int headerCategory = 0;
    int headerExtraNumber = 0;
    // The format version the target keyboard expects.
    int requiredVersion = 0;
    // Used by full backups only: the size of each memory area, 64 entries.
    QList<int> areaSizes;

protected:
    // Checks the structure of a payload read from or about to be written to a file; the grouped
    // files walk their member records here. Returns a FileResult.
    virtual int checkPayload(const QByteArray &payload) const;
    // True for the Song category: raw Standard MIDI and older song files, blank model field.
    virtual bool isSongFile() const;
    // The version step the keyboard family knows: files of version 0 are sent as version 1 where
    // the target expects 1. Returns a FileResult.
    int raiseRequiredVersion(const QVariant &version);
};

}
