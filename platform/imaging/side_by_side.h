// Making a few pictures independently of each other, such as decoding the
// files of one composition, on all of the machine's cores.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <QImage>

#include "imaging/shared_work.h"

namespace imaging {

// Returns make(0) ... make(count - 1), made on the calling thread and on
// helper threads (see detail::share_work), each exactly once. Every picture
// made is one the call returns, so a call needs the memory of making them
// one after another, plus what the pieces in progress on other cores use
// besides their picture. When pieces throw, the exception of the
// lowest-numbered one is rethrown once none is running any more, as making
// them one after another in order would have met it first.
//
// `make` runs on any of the threads, never after the call has returned, and
// must touch no GUI object.
std::vector<QImage> make_side_by_side(std::size_t count, const std::function<QImage(std::size_t)>& make);

// The same pictures, begun now on at most `helpers` threads of the pool and
// taken later, so that the calling thread can do something else meanwhile
// (build a window); take() makes those still left on the calling thread
// too, and returns or throws as make_side_by_side does. Dropped untaken, it
// makes no further picture and waits for those begun. `make` runs on any of
// the threads, never after take() has returned or the pictures have been
// dropped.
class PicturesInMaking {
public:
    PicturesInMaking(std::size_t count, std::size_t helpers, std::function<QImage(std::size_t)> make);

    // Once only.
    std::vector<QImage> take();

private:
    // Shared with the pieces, which may still be running while `work_` waits
    // for them on the way out.
    std::shared_ptr<std::vector<QImage>> pictures_;
    detail::SharedWork work_;
};

}  // namespace imaging
