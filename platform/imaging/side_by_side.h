// Making a few pictures independently of each other, such as decoding the
// files of one composition, on all of the machine's cores.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <QImage>

namespace picture {

// Returns make(0) ... make(count - 1), made on the calling thread and on the
// threads of a small pool started on first use and kept until the program
// ends. When pieces throw, the exception of the lowest-numbered one is
// rethrown once all are made, as making them one after another in order
// would have met it first.
//
// The calling thread takes pieces itself rather than waiting for a sleeping
// thread to wake, and when a pool thread is still at a piece long after the
// calling thread finished its own (on a busy machine it may not even be
// running), it makes that piece again itself and keeps whichever picture is
// ready first. So `make` may run more than once for a piece, on any thread,
// and even after the call has returned: it must touch nothing but what it
// owns (copy what it needs into it) and no GUI object. A call made from
// inside a piece, or while another thread's call runs, makes its pieces on
// its own thread.
std::vector<QImage> make_side_by_side(std::size_t count, std::function<QImage(std::size_t)> make);

}  // namespace picture
