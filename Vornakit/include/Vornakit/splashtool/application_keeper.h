#pragma once

#include <memory>

#include <QApplication>

namespace splashtool {

// Makes sure a QApplication exists for as long as the keeper lives: the
// program's own when it has one, otherwise one the keeper creates and
// deletes again. A QCoreApplication or QGuiApplication cannot host widgets,
// so finding one of those is an error (std::logic_error).
class ApplicationKeeper {
public:
    ApplicationKeeper();
    ~ApplicationKeeper();
    ApplicationKeeper(const ApplicationKeeper&) = delete;
    ApplicationKeeper& operator=(const ApplicationKeeper&) = delete;

private:
    // QApplication keeps references to argc and argv for its whole life.
    int argc_ = 1;
    char program_name_[11] = "splashtool";
    char* argv_[2] = {program_name_, nullptr};
    std::unique_ptr<QApplication> own_application_;
};

}  // namespace splashtool
