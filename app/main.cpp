// Dollwick, a character maker. It takes no arguments and reads its pictures
// from the working directory.
#include <QApplication>

#include "app/run_dollwick.h"
#include "app/memory_reuse.h"

int main(int argc, char** argv)
{
    dollwick::keep_freed_memory_for_reuse();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Dollwick");
    return dollwick::run_dollwick();
}
