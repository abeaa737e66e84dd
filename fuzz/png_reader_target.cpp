// Our PNG reader against Qt's. Every file that ours decodes, Qt's reader
// decodes to the same picture (format, pixels and resolution), or refuses for
// one of the flaws listed below, each one that our reader passes over on
// purpose. Every file that ours leaves alone takes the program's road, where
// imaging::load gives Qt's picture or an error that names the file.
#include <fstream>
#include <optional>
#include <vector>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <libdeflate.h>

#include "fuzz/fuzz_target.h"
#include "fuzz/png_mutation.h"
#include "imaging/deflate_decompressor.h"
#include "imaging/picture.h"
#include "imaging/png_chunks.h"
#include "imaging/png_reader.h"

namespace {

using fuzz::require;
using imaging::detail::big_endian;
using imaging::detail::ChunkWalk;
using imaging::detail::Form;
using imaging::detail::PngChunk;
using imaging::detail::PngReading;

const std::string& input_file()
{
    static const QTemporaryDir folder;
    static const std::string path = folder.filePath("input.png").toStdString();
    return path;
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    require(bool(out.flush()), "cannot write " + path);
}

PngReading read_with_ours(const std::string& path, Form form)
{
    QFile file(QString::fromStdString(path));
    require(file.open(QIODevice::ReadOnly), "cannot open " + path);
    return imaging::detail::read_common_png(file, path, form);
}

QImage read_with_qt(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

bool same_picture(const QImage& a, const QImage& b)
{
    return a.format() == b.format() && a == b && a.dotsPerMeterX() == b.dotsPerMeterX()
        && a.dotsPerMeterY() == b.dotsPerMeterY();
}

// The whole chunks up to IEND, the only ones that a reader decodes.
std::vector<PngChunk> chunks_up_to_the_end(const std::uint8_t* data, std::size_t size)
{
    std::vector<PngChunk> chunks;
    ChunkWalk walk(data, size);
    while (const std::optional<PngChunk> chunk = walk.next()) {
        chunks.push_back(*chunk);
        if (chunk->is("IEND"))
            break;
    }
    return chunks;
}

// The pixel data inflates to the filtered rows of `picture`, but the zlib
// stream's Adler-32 checksum behind the deflate data is missing or wrong:
// our reader leaves the checksum to the chunks' CRCs, libpng checks it.
bool has_wrong_adler32(const std::uint8_t* data, const std::vector<PngChunk>& chunks, const QImage& picture)
{
    std::vector<std::uint8_t> stream;
    for (const PngChunk& chunk : chunks)
        if (chunk.is("IDAT"))
            stream.insert(stream.end(), data + chunk.data_at(), data + chunk.crc_at());
    const std::size_t row_length = std::size_t(picture.width()) * (picture.hasAlphaChannel() ? 4 : 3);
    std::vector<std::uint8_t> rows((row_length + 1) * std::size_t(picture.height()));
    const imaging::detail::Decompressor decompressor(libdeflate_alloc_decompressor());
    std::size_t deflate_size = 0;
    if (stream.size() < 2
        || libdeflate_deflate_decompress_ex(decompressor.get(), stream.data() + 2, stream.size() - 2, rows.data(),
                                            rows.size(), &deflate_size, nullptr)
               != LIBDEFLATE_SUCCESS)
        return false;
    const std::size_t checksum_at = 2 + deflate_size;
    return stream.size() < checksum_at + 4
        || big_endian(stream.data() + checksum_at) != libdeflate_adler32(1, rows.data(), rows.size());
}

// A PLTE chunk without entries, or a second one: libpng refuses either,
// though in an RGB file a palette is only a suggestion, which our reader
// passes over.
bool has_refused_palette(const std::vector<PngChunk>& chunks)
{
    int palettes = 0;
    for (const PngChunk& chunk : chunks)
        if (chunk.is("PLTE") && (chunk.length == 0 || ++palettes == 2))
            return true;
    return false;
}

bool has_flaw_that_only_qt_refuses(const std::uint8_t* data, std::size_t size, const QImage& ours)
{
    const std::vector<PngChunk> chunks = chunks_up_to_the_end(data, size);
    return has_wrong_adler32(data, chunks, ours) || has_refused_palette(chunks);
}

void check_decoded(const std::string& path, const QImage& ours, const QImage& qt, const std::uint8_t* data,
                   std::size_t size)
{
    if (qt.isNull()) {
        require(has_flaw_that_only_qt_refuses(data, size, ours), "ours decodes a file that Qt's reader refuses");
        return;
    }
    require(same_picture(ours, qt), "ours decodes another picture than Qt's reader");
    const PngReading rgba = read_with_ours(path, Form::rgba);
    require(rgba.outcome == PngReading::Outcome::decoded && same_picture(rgba.picture, imaging::to_rgba(qt)),
            "ours decodes another RGBA picture than Qt's");
}

void check_left_to_qt(const std::string& path, const QImage& qt)
{
    try {
        const QImage loaded = imaging::load(path);
        require(!qt.isNull() && same_picture(loaded, qt), "load gives another picture than Qt's reader");
    } catch (const imaging::PictureError& error) {
        const std::string message = error.what();
        require(qt.isNull(), "load fails on a file that Qt's reader decodes: " + message);
        require(message.starts_with(path + ": "), "the error does not name the file: " + message);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = input_file();
    write_file(path, data, size);
    const QImage qt = read_with_qt(path);
    const PngReading ours = read_with_ours(path, Form::as_qt_reads);
    if (ours.outcome == PngReading::Outcome::decoded)
        check_decoded(path, ours.picture, qt, data, size);
    else
        check_left_to_qt(path, qt);
    return 0;
}

#ifdef DOLLWICK_FUZZ_ENGINE
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned seed)
{
    return fuzz::mutate_png(data, size, max_size, seed);
}
#endif
