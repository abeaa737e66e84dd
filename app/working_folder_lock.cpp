#include "app/working_folder_lock.h"

#include <QString>

namespace dollwick {
namespace {

QString native_name(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

std::string shown_name(std::filesystem::path path)
{
    return QString::fromStdU16String(path.make_preferred().u16string()).toStdString();
}

}  // namespace

WorkingFolderLock::WorkingFolderLock(const std::filesystem::path& folder)
    : lock_(native_name(folder / file_name))
{
    // A lock is stale only when the program that took it is gone, never
    // because it is old: Dollwick may stay open all day.
    lock_.setStaleLockTime(0);
    if (lock_.tryLock(0))
        return;
    if (lock_.error() == QLockFile::LockFailedError)
        throw AlreadyRunning("Dollwick is already running in " + shown_name(folder) + "; close it first");
    throw std::runtime_error("cannot make the lock file " + shown_name(folder / file_name));
}

}  // namespace dollwick
