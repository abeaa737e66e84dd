#include <cstdio>
#include <cstdlib>

#include <QtGlobal>

#include "fuzz/fuzz_target.h"

namespace fuzz {
namespace {

// Qt's readers warn about every damaged file they meet, libpng's complaints
// among them: thousands a second would drown the fuzzer's own report.
void drop_message(QtMsgType, const QMessageLogContext&, const QString&) {}

[[maybe_unused]] const QtMessageHandler qt_default_handler = qInstallMessageHandler(drop_message);

}  // namespace

void require(bool holds, const std::string& finding)
{
    if (holds)
        return;
    std::fprintf(stderr, "finding: %s\n", finding.c_str());
    std::abort();
}

}  // namespace fuzz
