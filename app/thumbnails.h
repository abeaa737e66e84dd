// The picker's thumbnails, those that the trait catalogue names, decoded
// once at start-up and kept for as long as the window lives.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include <QPixmap>

namespace imaging {
class PicturesInMaking;
}

namespace dollwick {

class Thumbnails {
public:
    Thumbnails();
    ~Thumbnails();

    // Sets at most `helpers` threads of the pool to decoding and scaling the
    // files, for load() to take; the calling thread goes on meanwhile.
    void begin_loading(std::size_t helpers);

    // Loads every thumbnail, taking what begin_loading began. When files do
    // not load, the imaging::PictureError of the first in load order is
    // thrown and no thumbnail is kept.
    void load();

    // The thumbnail held under `name` ("baldimg", "pinkshirtimg", ...).
    const QPixmap& operator[](const std::string& name) const;

private:
    std::unique_ptr<imaging::PicturesInMaking> in_making_;
    std::map<std::string, QPixmap> pictures_;
};

}  // namespace dollwick
