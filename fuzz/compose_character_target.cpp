// compose_character with one layer file damaged: it gives a picture, or an
// error whose message names that file.
//
// The input's first byte picks the layer file among those the trait
// catalogue names; the rest is that file's new contents. The other files are
// the test fixtures' small layers, in a working folder of the target's own.
#include <fstream>
#include <iterator>
#include <set>

#include <QDir>
#include <QTemporaryDir>

#include "app/character_composer.h"
#include "app/trait_catalogue.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/png_mutation.h"
#include "imaging/picture.h"
#include "support/fixture_assets.h"

namespace {

using fuzz::require;

// A layer file, and a character whose composition reads it.
struct LayerChoice {
    std::string file;
    dollwick::CharacterTraits traits;
    std::string contents;  // the fixture's, put back after each input
};

std::string contents_of(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& file, const char* data, std::size_t size)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data, std::streamsize(size));
    require(bool(out.flush()), "cannot write " + file);
}

std::vector<LayerChoice> layer_choices()
{
    std::vector<LayerChoice> choices{{dollwick::body_layer_file, dollwick::default_character_traits(), {}}};
    std::set<std::string> files{dollwick::body_layer_file};
    for (const dollwick::TraitRow& row : dollwick::trait_rows()) {
        if (!files.insert(row.layer_file).second)
            continue;
        dollwick::CharacterTraits traits = dollwick::default_character_traits();
        traits[row.key] = row.value;
        choices.push_back({row.layer_file, traits, {}});
    }
    for (LayerChoice& choice : choices)
        choice.contents = contents_of(choice.file);
    return choices;
}

// The fixtures' working folder, entered once; the choices are made in it.
std::vector<LayerChoice>& choices_in_working_folder()
{
    static const QTemporaryDir folder;
    static std::vector<LayerChoice> choices = [] {
        support::write_fixture_assets(folder.path().toStdString());
        require(QDir::setCurrent(folder.path()), "cannot enter the working folder");
        return layer_choices();
    }();
    return choices;
}

void check_composition(const LayerChoice& choice)
{
    try {
        const QImage composite = dollwick::compose_character(choice.traits);
        require(!composite.isNull() && composite.format() == QImage::Format_RGBA8888,
                "the composite is not an RGBA picture");
    } catch (const imaging::PictureError& error) {
        const std::string message = error.what();
        require(message.starts_with(choice.file + ": "), "the error does not name " + choice.file + ": " + message);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<LayerChoice>& choices = choices_in_working_folder();
    const LayerChoice& choice = choices[data[0] % choices.size()];
    write_file(choice.file, reinterpret_cast<const char*>(data + 1), size - 1);
    check_composition(choice);
    write_file(choice.file, choice.contents.data(), choice.contents.size());
    return 0;
}

#ifdef DOLLWICK_FUZZ_ENGINE
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned seed)
{
    if (size == 0 || max_size < 2)
        return fuzz::mutate_png(data, size, max_size, seed);
    // The choice of layer mutates now and then; the file most of the time.
    if (seed % 16 == 0)
        data[0] = std::uint8_t(seed >> 8);
    return 1 + fuzz::mutate_png(data + 1, size - 1, max_size - 1, seed >> 4);
}
#endif
