// Reading and writing picture files. Every error names the file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <spng.h>

#include "imaging/allocation.h"
#include "imaging/ico_writer.h"
#include "imaging/picture.h"

namespace picture {

namespace {

[[noreturn]] void fail(const std::string& path, const QString& reason)
{
    throw PictureError(path + ": " + reason.toStdString());
}

// Writes `contents` through a temporary file that replaces `path` only once
// it is complete, so a failed write leaves the old file as it was.
template <class WriteTo>
void replace_file(const std::string& path, WriteTo write_to)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        fail(path, "cannot write: " + file.errorString());
    write_to(file);
    if (!file.commit())
        fail(path, "cannot write: " + file.errorString());
}

// The form a decoded picture is handed out in: the one Qt's reader gives
// the file, or Format_RGBA8888.
enum class Form { own, rgba };

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
struct ContextFreer {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// Ancillary chunks that the decoder keeps in memory are few and small in
// pictures; a file that claims more is left to Qt's reader.
constexpr std::size_t chunk_size_limit = 1 << 20;
constexpr std::size_t chunk_cache_limit = 8 << 20;

bool is_png(std::FILE* file)
{
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char start[8];
    const bool png = std::fread(start, 1, 8, file) == 8 && std::memcmp(start, signature, 8) == 0;
    std::rewind(file);
    return png;
}

// Whether the file carries something that Qt's reader would hand on with
// the pixels: a colour space, text or a transparent colour.
bool has_chunk_for_qt(spng_ctx* context)
{
    spng_trns transparency;
    double gamma;
    spng_chrm chromaticities;
    spng_iccp profile;
    std::uint8_t intent;
    std::uint32_t texts = 0;
    return spng_get_trns(context, &transparency) == 0 || spng_get_gama(context, &gamma) == 0
        || spng_get_chrm(context, &chromaticities) == 0 || spng_get_iccp(context, &profile) == 0
        || spng_get_srgb(context, &intent) == 0 || spng_get_text(context, nullptr, &texts) == 0;
}

bool exceeds_allocation_limit(const spng_ihdr& header)
{
    const int limit_mb = QImageReader::allocationLimit();
    return limit_mb > 0 && 4.0 * header.width * header.height >= double(limit_mb) * 1024 * 1024;
}

// The common pictures, 8-bit RGB or RGBA without interlacing or colour-space
// chunks, go through libspng, which skips the zlib checksum (chunk CRCs are
// still checked) and fills the picture's own rows: a good deal faster than
// Qt's reader, with the same pixels. Nothing comes back for every other
// file, including those libspng refuses and those that claim more pixels
// than the allocation limit allows, all of which Qt's reader then decodes
// or refuses with its own reason, as it always has.
std::optional<QImage> decode_plain_png(const std::string& path, Form form)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        if (errno == ENOENT)
            fail(path, "file not found");
        return std::nullopt;
    }
    if (!is_png(file.get()))
        return std::nullopt;
    const std::unique_ptr<spng_ctx, ContextFreer> context(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
    if (!context || spng_set_chunk_limits(context.get(), chunk_size_limit, chunk_cache_limit) != 0
        || spng_set_png_file(context.get(), file.get()) != 0)
        return std::nullopt;
    spng_ihdr header;
    if (spng_get_ihdr(context.get(), &header) != 0)
        return std::nullopt;
    const bool alpha = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (header.bit_depth != 8 || header.interlace_method != 0
        || (!alpha && header.color_type != SPNG_COLOR_TYPE_TRUECOLOR) || has_chunk_for_qt(context.get())
        || exceeds_allocation_limit(header))
        return std::nullopt;
    // An RGBA file's own rows are RGBA8888 already; RGB rows gain an alpha.
    const int decoded_form = alpha ? SPNG_FMT_PNG : SPNG_FMT_RGBA8;
    QImage picture = allocate_picture(int(header.width), int(header.height), QImage::Format_RGBA8888, path);
    std::size_t size = 0;
    if (spng_decoded_image_size(context.get(), decoded_form, &size) != 0
        || size != std::size_t(picture.sizeInBytes())
        || spng_decode_image(context.get(), picture.bits(), size, decoded_form, 0) != 0)
        return std::nullopt;
    spng_phys density;
    if (spng_get_phys(context.get(), &density) == 0 && density.unit_specifier == 1) {
        picture.setDotsPerMeterX(int(density.ppu_x));
        picture.setDotsPerMeterY(int(density.ppu_y));
    }
    if (form == Form::own) {
        // Qt's reader gives RGBA files as ARGB32 and RGB files as RGB32.
        if (!alpha)
            picture.reinterpretAsFormat(QImage::Format_RGBX8888);
        convert_in_place(picture, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32, path);
    }
    return picture;
}

QImage decode(const std::string& path, Form form)
{
    const QString name = QString::fromStdString(path);
    if (!QFileInfo(name).isFile())
        fail(path, "file not found");
    if (std::optional<QImage> plain = decode_plain_png(path, form))
        return std::move(*plain);
    // The reader refuses pictures whose pixels would exceed its allocation
    // limit (256 MB unless the application changes it) before allocating.
    QImageReader reader(name);
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        if (reader.error() == QImageReader::FileNotFoundError)
            fail(path, "file not found");
        fail(path, "cannot decode: " + reader.errorString());
    }
    return form == Form::rgba ? to_rgba(std::move(picture)) : picture;
}

}  // namespace

QImage load(const std::string& path)
{
    return decode(path, Form::own);
}

QImage load_rgba(const std::string& path)
{
    return decode(path, Form::rgba);
}

void save_png(const QImage& picture, const std::string& path)
{
    const QImage rgba = to_rgba(picture);
    replace_file(path, [&](QSaveFile& file) {
        QImageWriter writer(&file, "png");
        if (!writer.write(rgba)) {
            file.cancelWriting();
            fail(path, "cannot encode: " + writer.errorString());
        }
    });
}

void save_ico(const QImage& picture, const std::string& path)
{
    if (picture.isNull())
        fail(path, "cannot write an icon of an empty picture");
    std::vector<QImage> icons;
    for (const int side : detail::icon_sides)
        icons.push_back(detail::icon_image(picture, side));
    const QByteArray contents = detail::ico_file(icons);
    replace_file(path, [&](QSaveFile& file) {
        if (file.write(contents) != contents.size())
            fail(path, "cannot write: " + file.errorString());
    });
}

}  // namespace picture
