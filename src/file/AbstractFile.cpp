// Base of every user data file kind: the payload, loading and saving, and the checks before sending.
#include "file/AbstractFile.h"

#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/CommonFormatFile.h"
#include "file/FileResult.h"
#include "file/ModelSeparatedFile.h"
#include "file/NewFile.h"

#include <QFile>

namespace qel::vkpr::file {

AbstractFile::~AbstractFile() = default;

// Kinds without the common header keep this -1; kinds with one override it.
int AbstractFile::headerSize() const
{
    return -1;
}

// Kinds that need no conversion pass unchanged. checkForTarget calls this only on a
// CommonFormatFile.
int AbstractFile::convertForTarget(const QVariant &)
{
    return FileResult::Success;
}

void AbstractFile::setData(const QByteArray &bytes)
{
    data = bytes;
}

// A missing file, or one that cannot be opened, gives CannotRead without reaching parse.
int AbstractFile::load(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return FileResult::CannotRead;
    return loadFromDevice(file);
}

int AbstractFile::loadFromDevice(QIODevice &device)
{
    if (!device.isReadable())
        return FileResult::CannotRead;
    QByteArray bytes;
    // A random-access device knows how many bytes remain, so an oversized file is refused before
    // anything is read. For example, 70 MB from position 0 is 73400320 bytes, above the limit of
    // 67108864, so the result is FormatError.
    if (!device.isSequential()) {
        const qint64 expected = device.size() - device.pos();
        if (expected > maxFileSize)
            return FileResult::FormatError;
        bytes = device.readAll();
        // Fewer bytes than announced counts as a failed read, not as a format fault.
        if (bytes.size() != expected)
            return FileResult::CannotRead;
    } else {
        // Read in pieces: asking for the whole limit at once would reserve it.
        for (QByteArray piece = device.read(1 << 16); !piece.isEmpty(); piece = device.read(1 << 16)) {
            // The limit is checked after each piece, so at most one 64 KiB piece past the limit is
            // held before the refusal.
            bytes.append(piece);
            if (bytes.size() > maxFileSize)
                return FileResult::FormatError;
        }
    }
    return parse(bytes);
}

int AbstractFile::saveToDevice(QIODevice &device)
{
    QByteArray bytes;
    // Serialising comes first, so an object that cannot be written reports its own result even
    // when the device is not writable.
    const int serialised = serialise(bytes);
    if (serialised != FileResult::Success)
        return serialised;
    if (!device.isWritable())
        return FileResult::CannotWrite;
    // A partial write counts as CannotWrite.
    return device.write(bytes) == bytes.size() ? FileResult::Success : FileResult::CannotWrite;
}

int AbstractFile::save(const QString &path)
{
    NewFile out(path);
    return save(out);
}

int AbstractFile::replace(const QString &path)
{
    NewFile out(path, NewFile::Mode::Replace);
    return save(out);
}

int AbstractFile::save(NewFile &out)
{
    QByteArray bytes;
    // Every failure before commit returns early, so commit is reached only with the whole payload
    // written.
    const int serialised = serialise(bytes);
    if (serialised != FileResult::Success)
        return serialised;
    if (!out.open() || !out.write(bytes))
        return FileResult::CannotWrite;
    return out.commit() == NewFile::Status::Success ? FileResult::Success : FileResult::CannotWrite;
}

int AbstractFile::saveReceived(const data::DataCategory *category, const QByteArray &received, const QString &path)
{
    NewFile out(path);
    return saveReceived(category, received, out);
}

int AbstractFile::saveReceived(const data::DataCategory *category, const QByteArray &received, NewFile &out)
{
    // A null category, or one that makes no file object, gives FormatError. Otherwise the received
    // payload goes into a fresh object, whose serialise adds the file's header.
    const QSharedPointer<AbstractFile> file = category ? category->createFile() : nullptr;
    if (!file)
        return FileResult::FormatError;
    file->setData(received);
    return file->save(out);
}

int AbstractFile::serialiseReceived(const data::DataCategory *category, const QByteArray &received, QByteArray &bytes)
{
    const QSharedPointer<AbstractFile> file = category ? category->createFile() : nullptr;
    if (!file)
        return FileResult::FormatError;
    file->setData(received);
    return file->serialise(bytes);
}

AbstractFile::Prepared AbstractFile::prepareForSending(const data::DataCategory *category, const QString &targetModel,
                                                       const QString &path)
{
    Prepared prepared;
    // The file object stays in the result even when loading or checking fails, so the caller can
    // inspect it.
    prepared.file = category ? category->createFile() : nullptr;
    if (!prepared.file) {
        prepared.result = FileResult::FormatError;
        return prepared;
    }
    prepared.result = prepared.file->load(path);
    if (prepared.result == FileResult::Success)
        prepared.result = checkForTarget(*prepared.file, category, targetModel);
    return prepared;
}

AbstractFile::Prepared AbstractFile::prepareBytesForSending(const data::DataCategory *category,
                                                            const QString &targetModel, const QByteArray &fileBytes)
{
    Prepared prepared;
    prepared.file = category ? category->createFile() : nullptr;
    if (!prepared.file) {
        prepared.result = FileResult::FormatError;
        return prepared;
    }
    // The same 64 MB limit as loadFromDevice applies, tested before parsing.
    prepared.result = fileBytes.size() > maxFileSize ? int(FileResult::FormatError) : prepared.file->parse(fileBytes);
    if (prepared.result == FileResult::Success)
        prepared.result = checkForTarget(*prepared.file, category, targetModel);
    return prepared;
}

// The order is model, then format version, then validity, then size. The first failure is
// returned, and each step assumes the previous ones passed.
int AbstractFile::checkForTarget(AbstractFile &file, const data::DataCategory *category, const QString &targetModel)
{
    QString target = targetModel.trimmed();
    const data::KeyboardInfo *profile = data::KeyboardInfo::profileForModel(target);
    // A keyboard model outside the known platforms is the connected keyboard's own variant:
    // judge by the profile its identifier selected.
    if (!profile)
        profile = data::KeyboardInfo::currentProfile();
    if (!profile)
        return FileResult::ModelMismatch;

    if (auto *separated = dynamic_cast<ModelSeparatedFile *>(&file)) {
        // The model is compared only when the file requires no particular format version.
        if (separated->requiredVersion == 0 && !data::KeyboardInfo::modelsCompatible(separated->model, targetModel))
            return FileResult::ModelMismatch;
    }
    if (auto *common = dynamic_cast<CommonFormatFile *>(&file)) {
        const int v = profile->formatVersion(category);
        // The object is converted to the profile's version first. If its requiredVersion still
        // differs afterwards, the result is FormatError.
        const int converted = common->convertForTarget(v);
        if (converted != FileResult::Success)
            return converted;
        if (v != common->requiredVersion)
            return FileResult::FormatError;
    }
    if (!file.isValid())
        return FileResult::FormatError;
    // A limit of zero or less means no limit. With a limit of 1000, a payload of 1200 bytes gives
    // TooLarge, while one of exactly 1000 passes.
    const int limit = profile->maxDataSize(category);
    if (limit > 0 && limit < file.data.size())
        return FileResult::TooLarge;
    return FileResult::Success;
}

}
