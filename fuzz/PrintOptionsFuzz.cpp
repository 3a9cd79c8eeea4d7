// qor-print's command line: the input is its arguments, one a line. Whatever parses must be one
// of the two forms the usage text describes, complete; anything else a usage error with a reason.
#include "FuzzInput.h"
#include "PrintOptions.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qor::fuzz::FuzzInput input(data, size);
    QStringList arguments{QStringLiteral("qor-print")};
    arguments += input.rest().split(u'\n');
    qor::print::PrintOptions o;
    try {
        o = qor::print::parseOptions(arguments);
    } catch (const qor::print::UsageError& e) {
        QOR_FUZZ_CHECK(!e.message.isEmpty());
        return 0;
    }
    if (o.help)
        return 0;
    QOR_FUZZ_CHECK(!o.config.isEmpty());
    QOR_FUZZ_CHECK(!o.user.isEmpty());
    const bool single = o.admission != 0;
    const bool range = o.dischargedFrom.isValid() || o.dischargedTo.isValid();
    QOR_FUZZ_CHECK(single != range);
    if (single) {
        QOR_FUZZ_CHECK(o.admission > 0);
        QOR_FUZZ_CHECK(!o.out.isEmpty());
        QOR_FUZZ_CHECK(o.outDir.isEmpty());
    } else {
        QOR_FUZZ_CHECK(o.dischargedFrom.isValid() && o.dischargedTo.isValid());
        QOR_FUZZ_CHECK(o.dischargedFrom <= o.dischargedTo);
        QOR_FUZZ_CHECK(!o.outDir.isEmpty());
        QOR_FUZZ_CHECK(o.out.isEmpty());
    }
    return 0;
}
