// Reading and writing picture files. Every error names the file.
#include <filesystem>
#include <system_error>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>

#include "imaging/ico_writer.h"
#include "imaging/picture.h"
#include "imaging/png_reader.h"

namespace imaging {

namespace {

[[noreturn]] void fail(const std::string& path, const QString& reason)
{
    throw PictureError(path + ": " + reason.toStdString());
}

// Lets `write_to` write into a temporary file beside `path` that replaces it
// only once it is complete, so a failed write leaves the old file as it was.
// The new file is not synced to the disk, as QSaveFile would: what the
// program writes is scratch, deleted when it exits, and waiting for the disk
// took longer than the rest of start-up put together.
template <class WriteTo>
void replace_file(const std::string& path, WriteTo write_to)
{
    const QString name = QString::fromStdString(path);
    QString written;
    {
        QTemporaryFile file(name + QLatin1String(".XXXXXX"));
        if (!file.open())
            fail(path, "cannot write: " + file.errorString());
        write_to(file);
        // A temporary file is the owner's alone; the picture it becomes is
        // readable by others, as any file the user saves.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
        if (!file.flush() || file.error() != QFileDevice::NoError)
            fail(path, "cannot write: " + file.errorString());
        file.setAutoRemove(false);
        written = file.fileName();
    }
    // Only now is the file closed: QTemporaryFile::close() keeps its handle
    // open, and Windows moves no file that is open. The rename replaces an
    // existing file in one step, on Windows too.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(written.toStdU16String()),
                            std::filesystem::path(name.toStdU16String()), error);
    if (error) {
        QFile::remove(written);
        fail(path, "cannot write: " + QString::fromStdString(error.message()));
    }
}

using detail::Form;

QImage decode(const std::string& path, Form form)
{
    const QString name = QString::fromStdString(path);
    if (!QFileInfo(name).isFile())
        fail(path, "file not found");
    // Opened once, for both readers: what ours leaves, Qt's reads from the
    // same file. A file that cannot be opened is as good as missing.
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, "file not found");
    // The common pictures go through a reader of their own, a good deal
    // faster than Qt's with the same pixels. Every other file, and every one
    // that it finds damaged, is decoded or refused by Qt's reader, but for a
    // file cut short before its pixel data: Qt's reader would first allocate
    // what the cut chunk claims, gigabytes for a damaged file of a few
    // hundred bytes.
    detail::PngReading reading = detail::read_common_png(file, path, form);
    if (reading.outcome == detail::PngReading::Outcome::decoded)
        return std::move(reading.picture);
    if (reading.outcome == detail::PngReading::Outcome::ends_before_pixel_data)
        fail(path, "cannot decode: the file ends before its pixel data");
    // Qt's reader refuses pictures whose pixels would exceed its allocation
    // limit (256 MB unless the application changes it) before allocating.
    // Ours leaves the file anywhere; Qt's reads it from the start.
    file.seek(0);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull())
        fail(path, "cannot decode: " + reader.errorString());
    return form == Form::rgba ? to_rgba(std::move(picture)) : picture;
}

}  // namespace

QImage load(const std::string& path)
{
    return decode(path, Form::as_qt_reads);
}

QImage load_rgba(const std::string& path)
{
    return decode(path, Form::rgba);
}

void save_png(const QImage& picture, const std::string& path)
{
    const QImage rgba = to_rgba(picture);
    replace_file(path, [&](QFileDevice& file) {
        QImageWriter writer(&file, "png");
        if (!writer.write(rgba))
            fail(path, "cannot encode: " + writer.errorString());
    });
}

void save_ico(const QImage& picture, const std::string& path)
{
    if (picture.isNull())
        fail(path, "cannot write an icon of an empty picture");
    const std::vector<QImage> icons = detail::icon_images(picture);
    // Written as it is made, through the file's own buffer: made whole in
    // memory first, it was a third of a megabyte more to allocate.
    replace_file(path, [&](QFileDevice& file) { detail::write_ico(file, icons); });
}

}  // namespace imaging
