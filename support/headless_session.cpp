#include "support/headless_session.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <string>

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>

namespace support {
namespace {

QtMessageHandler next_handler = nullptr;

// The offscreen platform's note whenever a widget's minimum or maximum size
// changes; it says nothing about the program.
void drop_offscreen_size_hint_note(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()")
        && qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        return;
    next_handler(type, context, message);
}

}  // namespace

HeadlessSession::HeadlessSession()
{
    next_handler = qInstallMessageHandler(drop_offscreen_size_hint_note);
    const char* existing = std::getenv("XDG_RUNTIME_DIR");
    if (existing != nullptr && *existing != '\0')
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "dollwick-runtime-XXXXXX").string();
    // mkdtemp makes the folder with mode 0700, as Qt requires of it.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot create a runtime folder");
    runtime_directory_ = pattern;
    setenv("XDG_RUNTIME_DIR", runtime_directory_.c_str(), 1);
}

HeadlessSession::~HeadlessSession()
{
    qInstallMessageHandler(next_handler);
    if (runtime_directory_.empty())
        return;
    unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(runtime_directory_, ignored);
}

}  // namespace support
