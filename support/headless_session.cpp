#include "support/headless_session.h"

#include <stdexcept>
#include <system_error>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLatin1String>
#include <QString>
#include <QTemporaryDir>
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
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // QTemporaryDir makes the folder with mode 0700, as Qt requires of it;
    // it is removed here, at the end, not when the QTemporaryDir goes.
    QTemporaryDir folder(QDir::tempPath() + QLatin1String("/dollwick-runtime-XXXXXX"));
    if (!folder.isValid())
        throw std::runtime_error("cannot create a runtime folder: " + folder.errorString().toStdString());
    folder.setAutoRemove(false);
    runtime_directory_ = folder.path().toStdU16String();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
}

HeadlessSession::~HeadlessSession()
{
    qInstallMessageHandler(next_handler);
    if (runtime_directory_.empty())
        return;
    qunsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(runtime_directory_, ignored);
}

}  // namespace support
