// The picker's thumbnails, those that the trait catalogue names, decoded
// once at start-up and kept for as long as the window lives.
#pragma once

#include <map>
#include <string>

#include <QPixmap>

namespace dollwick {

class Thumbnails {
public:
    // Loads every thumbnail. When files do not load, the imaging::PictureError
    // of the first in load order is thrown and no thumbnail is kept.
    void load();

    // The thumbnail held under `name` ("baldimg", "pinkshirtimg", ...).
    const QPixmap& operator[](const std::string& name) const;

private:
    std::map<std::string, QPixmap> pictures_;
};

}  // namespace dollwick
