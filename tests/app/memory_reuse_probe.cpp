// Makes and drops pictures the way compositions do (six layers of a
// megabyte and a composite), with the program's allocator settings, and
// prints the minor page faults that the rounds after the first few cost.
//
// Built without the sanitizers, whose allocator takes no settings from
// mallopt, so that the sanitizer build of the suite checks the settings too.
#include <cstdio>
#include <vector>

#include <sys/resource.h>

#include <QImage>

#include "app/memory_reuse.h"

namespace {

long minor_page_faults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void compose_once()
{
    std::vector<QImage> pictures;
    for (int layer = 0; layer < 7; ++layer) {
        pictures.emplace_back(512, 512, QImage::Format_RGBA8888);
        pictures.back().fill(qRgba(10 * layer, 200, 30, 255));
    }
}

}  // namespace

int main()
{
    dollwick::keep_freed_memory_for_reuse();
    for (int round = 0; round < 5; ++round)
        compose_once();
    const long before = minor_page_faults();
    for (int round = 0; round < 30; ++round)
        compose_once();
    std::printf("%ld\n", minor_page_faults() - before);
    return 0;
}
