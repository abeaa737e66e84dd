/*
 * Borrows the process's QApplication if there is one, and otherwise creates one that it owns.
 */
#include "Vornakit/splashtool/application_keeper.h"

#include <stdexcept>

namespace splashtool {

ApplicationKeeper::ApplicationKeeper()
{
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing == nullptr) {
        own_application_ = std::make_unique<QApplication>(argc_, argv_);
        return;
    }
    if (qobject_cast<QApplication*>(existing) == nullptr)
        throw std::logic_error("the splash screen needs a QApplication, but the program made a "
                               "QCoreApplication or QGuiApplication");
}

// own_application_ stays null when the program has its own, so only one created here is deleted.
ApplicationKeeper::~ApplicationKeeper() = default;

}  // namespace splashtool
