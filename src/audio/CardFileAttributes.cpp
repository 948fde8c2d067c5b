// FAT attributes through the kernel's FAT ioctl; permission bits elsewhere.
#include "audio/CardFileAttributes.h"

#include <QFile>

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qel::vkpr::audio {

namespace {

constexpr QFile::Permissions WritePermissions = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;

class Descriptor
{
public:
    explicit Descriptor(const QString &path) : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    // False when the file is not on a FAT file system (or cannot be opened).
    bool attributes(quint32 &value) const { return fd >= 0 && ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &value) == 0; }
    bool setAttributes(quint32 value) const { return fd >= 0 && ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &value) == 0; }

private:
    const int fd;
};

}

bool CardFileAttributes::makeWritable(const QString &path)
{
    const Descriptor file(path);
    quint32 attributes = 0;
    if (file.attributes(attributes))
        return file.setAttributes(attributes & ~quint32(ATTR_HIDDEN | ATTR_SYS | ATTR_RO));
    return QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
}

bool CardFileAttributes::protect(const QString &path)
{
    const Descriptor file(path);
    quint32 attributes = 0;
    if (file.attributes(attributes))
        return file.setAttributes(attributes | ATTR_HIDDEN | ATTR_SYS | ATTR_RO);
    return QFile::setPermissions(path, QFile::permissions(path) & ~WritePermissions);
}

CardFileAttributes::State CardFileAttributes::read(const QString &path)
{
    State state;
    const Descriptor file(path);
    quint32 attributes = 0;
    if (file.attributes(attributes)) {
        state.onFat = true;
        state.hidden = attributes & ATTR_HIDDEN;
        state.system = attributes & ATTR_SYS;
        state.readOnly = attributes & ATTR_RO;
    } else {
        // The user bits say what this process may do (always write, for root); the mode bits are what is stored.
        state.readOnly = !(QFile::permissions(path) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    }
    return state;
}

}
