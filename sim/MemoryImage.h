// The simulator's packing of its whole user memory (areas with names, settings) into the byte
// stream its backup areas carry, and back. Layout in sim/README.md.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

#include <optional>

namespace qel::vkpr::sim {

struct Area;
class Model;

class MemoryImage
{
public:
    using Areas = QMap<int, QVector<Area>>;
    using Settings = QMap<int, int>;  // key: category * 65536 + id

    struct Content
    {
        Areas areas;
        Settings settings;
    };

    // The stream for `areas` and `settings`; nothing when it would take more than `room` bytes (the
    // listed sizes hold the full memory of every model, so only a memory grown by a test can fail).
    static std::optional<QByteArray> pack(const Areas &areas, const Settings &settings, qint64 room);
    // The content of a stream that starts with a packed memory of `model`; nothing when the stream
    // is anything else (a restore of foreign bytes) or names an area the model lacks.
    static std::optional<Content> unpack(const QByteArray &stream, const Model &model);
};

}
