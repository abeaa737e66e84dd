// The picture of the window that the README opens with: the real editor at
// its first size, with a dressed figure, drawn on Qt's offscreen platform so
// that every run gives the same pixels, whatever the desktop it runs on.
//
//   cmake --build build --target window_picture
//   cd build/run && ../tools/window_picture ../../docs/window.png
//
// Run it in the working directory of a build, where the program's pictures
// are; it writes the icon into Temp/ there, as the program does at start.
#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/editor.h"

namespace {

// A figure with something of every row: hair, a face, a shirt with its
// logo, and shorts.
constexpr std::pair<const char*, const char*> dressed[] = {
    {"hair", "brown-lcurled"}, {"face", "happy"}, {"shirt", "green"}, {"shirtlogo", "smile"}, {"shorts", "blue"},
};

QImage window_picture(dollwick::Editor& editor)
{
    for (const auto& [key, value] : dressed)
        editor.change_chartraits(key, value);
    editor.window().show();
    // Laid out and idle: the strips fit themselves to their rows then.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return editor.window().grab().toImage().convertToFormat(QImage::Format_RGB888);
}

// Compressed as far as the PNG writer goes: the file is kept in the
// repository.
void save(const QImage& picture, const QString& file)
{
    QImageWriter writer(file, "png");
    writer.setQuality(0);
    if (!writer.write(picture))
        throw std::runtime_error("cannot write " + file.toStdString() + ": " + writer.errorString().toStdString());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_picture OUTPUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        dollwick::Editor editor;
        save(window_picture(editor), QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window_picture: %s\n", error.what());
        return 1;
    }
    return 0;
}
