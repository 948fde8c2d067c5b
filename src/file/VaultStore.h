// The Vault's content store: each distinct piece of user data once, named by its SHA-256, written
// once and never changed. Objects read back are outside input: one whose bytes do not hash to its
// name is refused.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qel::vkpr::file {

class VaultStore
{
public:
    // `root` is the Vault folder; objects live in root/objects/xx/<hash>.
    explicit VaultStore(const QString &root);

    // The lower-case hex SHA-256 of `bytes`.
    static QString hashOf(const QByteArray &bytes);
    // 64 lower-case hex digits: the only names that ever become paths.
    static bool isHash(const QString &text);

    // Stores `bytes` (an object already there is fine) and gives its hash; empty on failure, with
    // `error` saying why. `added` tells whether this call wrote the object.
    QString put(const QByteArray &bytes, QString *error = nullptr, bool *added = nullptr);
    // The object's bytes; false (with `error`) when it is missing, unreadable or damaged.
    bool get(const QString &hash, QByteArray *bytes, QString *error = nullptr) const;
    bool contains(const QString &hash) const;
    // Bytes the object takes on disk (its file size); 0 when missing.
    qint64 sizeOnDisk(const QString &hash) const;

    // Every object's hash (names that are no hash are left alone).
    QStringList objects() const;
    // Removes the objects whose hash is not in `referenced`; returns how many went.
    int removeUnreferenced(const QSet<QString> &referenced);
    // Removes these objects unless `referenced` holds them.
    int remove(const QStringList &hashes, const QSet<QString> &referenced);

    QString objectPath(const QString &hash) const;

private:
    QString objectsDir;
};

}
