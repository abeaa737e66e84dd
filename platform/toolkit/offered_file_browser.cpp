#include "toolkit/offered_file.h"

#include <stdexcept>

#include <QFile>
#include <QFileDialog>

namespace platform {

// Qt's platform for the browser turns the content into a download, which
// the browser saves where its user keeps downloads or asks where to.
void offer_file(const std::string& path, const std::string& download_name)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path + " to offer it: " + file.errorString().toStdString());
    QFileDialog::saveFileContent(file.readAll(), QString::fromStdString(download_name));
}

}  // namespace platform
